#pragma once

class Tour;

// The personal lists, the last-seen list, the release calendar and the news, each in the dark
// and the light palette, and the first news item. Before the lists are shown, the first titles
// of the home feed's answer are put on the favourites and the last-seen list, so that they have
// something to show. Leaves the palette switch as it found it (absent).
void addListsTourSteps(Tour& tour);
