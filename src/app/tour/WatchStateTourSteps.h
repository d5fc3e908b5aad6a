#pragma once

class Tour;

// Where episodes were left off, as the tour shows it: the player's question over the first
// episode of the home feed's first title, left at 12:34 of 24 minutes; then the home feed with
// the continue-watching strip, filled with the first episodes of the first titles the feed offers.
void addWatchStateTourSteps(Tour& tour);
