#pragma once

class Tour;

// The desktop's part: the episode a notification opens (what `tavlora --notify FILE` and a
// taken new-episode notification open, routed over the home feed), and the choice of how often
// new episodes are looked for.
void addDesktopTourSteps(Tour& tour);
