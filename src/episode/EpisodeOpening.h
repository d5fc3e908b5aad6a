#pragma once

#include <QVariantMap>

class Screen;
struct ScreenContext;

// Opening the episode screen ("EPDetails") for a routed "openEPview" dictionary, as every screen
// that listens for it does.
namespace EpisodeOpening {

// Whether the opened screen gets the notification's picture as `epImage` (the home feed's
// receiver leaves it out).
enum class Picture { Included, Left };

// A key the dictionary lacks leaves that input empty; the dictionary never carries `image300`,
// so `epImage300` stays empty. Pushed, animated, on `from`'s stack.
void openRouted(Screen& from, const ScreenContext& context, const QVariantMap& info, Picture picture);

} // namespace EpisodeOpening
