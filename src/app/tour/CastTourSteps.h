#pragma once

class Tour;

// Casting as the tour shows it: the fake receiver (started beside the client, found by its
// address) in the episode screen's chooser, then the first episode cast to it, with the
// expanded controls. Run last: the session stays open until the client quits.
void addCastTourSteps(Tour& tour);
