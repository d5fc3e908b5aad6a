#pragma once

#include <QJsonObject>
#include <QString>
#include <QVariantMap>

class Preferences;
class Screen;
struct ScreenContext;

// How every list of titles opens one: the home feed, the anime list, the favourites, the
// release calendar, the related titles and the last-seen screen all go through here, so the
// choice of details screen and its inputs cannot drift apart between them.
namespace AnimeOpening {

// The last-seen screen keeps the episode-list details screen whatever the server says.
enum class Opener { List, LastSeen };

// "NewAnimeDetails" in the alternative layout (server setting
// `showPurchaseButtonForRigserUserOnly` is "1"), else "AnimeDetails".
[[nodiscard]] QString detailsIdentifier(const Preferences& preferences, Opener opener);

// The five inputs of a details screen from an anime record, always as text: servers send ids
// and years as strings or numbers, and a missing or odd value leaves the input empty.
[[nodiscard]] QVariantMap detailsInputs(const QJsonObject& record);

// Offline: the "no connection" alert and nothing opens. Otherwise the details screen is pushed
// on `from`'s stack. Gives the identifier of the screen opened, or an empty string.
QString open(
    Screen& from, const ScreenContext& context, const QJsonObject& record, Opener opener = Opener::List);

} // namespace AnimeOpening
