#pragma once

#include <functional>

class EpisodeScreen;
class Tour;
struct ScreenContext;

// Walks by the answers: the home feed's first title of its first strip, that title's details,
// their first episode, pushed over the feed; `then` runs once the episode screen is pushed.
using FirstEpisodeThen = std::function<void(EpisodeScreen&)>;
void openFirstEpisode(const ScreenContext& context, bool lightPalette, FirstEpisodeThen then = {});

// The episode screen as the tour shows it: the first episode of the first title the home feed
// offers, in the dark and the light palette, and the alert a download shows when the companion
// app is missing. Leaves the palette switch as it found it (absent).
void addEpisodeTourSteps(Tour& tour);
