#pragma once

class Tour;

// The full-window player as the tour shows it: the first episode of the first title of the
// home feed, played in high quality, once its first frame is on screen; then the same player
// for an address that does not exist, with its message.
void addPlayerTourSteps(Tour& tour);
