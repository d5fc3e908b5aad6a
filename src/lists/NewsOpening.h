#pragma once

#include <QVariantMap>

class Screen;
struct ScreenContext;

// Opening the news item screen ("newsDetails") for a routed "openNewsview" dictionary.
namespace NewsOpening {

// `newsID` and `newsTitle` from the dictionary (empty when it lacks them); pushed, animated, on
// `from`'s stack.
void openRouted(Screen& from, const ScreenContext& context, const QVariantMap& info);

} // namespace NewsOpening
