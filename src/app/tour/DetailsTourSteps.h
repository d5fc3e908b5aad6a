#pragma once

class Tour;

// A title's details as the tour shows it: the first title of the home feed's first strip in both
// palettes, its story, its "add to" sheet, its poster, its related titles, back, and its first episode.
void addDetailsTourSteps(Tour& tour);
