#pragma once

class Tour;

// The keyboard's focus ring, reached on the home feed by the Tab key and the arrows as a person
// without a mouse would.
void addKeyboardTourSteps(Tour& tour);
