#pragma once

class Tour;

// The comment threads as the tour shows them: the first episode's thread (loaded by tapping its
// prompt row), the comment rules, the order sheet, the comment bar with a comment being
// written, and the title's details with comments (the alternative layout switched on in the
// stored server settings), in the dark and the light palette.
void addCommentsTourSteps(Tour& tour);
