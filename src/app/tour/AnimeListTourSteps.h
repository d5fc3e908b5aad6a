#pragma once

class Tour;

// The anime list as the tour shows it: narrowed by a search, the filter menu over it, the genre
// picker with two genres chosen, and the list of those genres.
void addAnimeListTourSteps(Tour& tour);
