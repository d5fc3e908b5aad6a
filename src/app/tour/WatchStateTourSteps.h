#pragma once

class Tour;

// Where episodes were left off, as the tour shows it: the first episode of the home feed's
// first title played, taken to its middle and closed; played again, the player's question; then
// the home feed with that episode in the continue-watching strip.
void addWatchStateTourSteps(Tour& tour);
