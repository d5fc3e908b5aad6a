#pragma once

class Tour;

// The episode screen as the tour shows it: the first episode of the first title the home feed
// offers, in the dark and the light palette, and the alert a download shows when the companion
// app is missing. Leaves the palette switch as it found it (absent).
void addEpisodeTourSteps(Tour& tour);
