#pragma once

class Tour;

// The home feed as the tour shows it: the dark palette, the light palette and the alternative
// layout. Leaves the palette switch as it found it (absent).
void addHomeFeedTourSteps(Tour& tour);
