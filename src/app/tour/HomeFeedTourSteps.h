#pragma once

#include <functional>

class Tour;
class HomeFeedScreen;
struct ScreenContext;

// The home feed as a fresh front screen in the given palette; `afterAnswer` runs once, a turn
// after its first answer is applied (the steps that walk on from the feed start there).
void showHomeFeed(const ScreenContext& context, bool lightPalette,
    const std::function<void(HomeFeedScreen& feed)>& afterAnswer = {});

// The home feed as the tour shows it: the dark palette, the light palette and the alternative
// layout. Leaves the palette switch as it found it (absent).
void addHomeFeedTourSteps(Tour& tour);
