#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

class Preferences;
class Screen;
struct ScreenContext;

// Every way one screen opens another, typed, in one place: a screen says where it goes and with
// what, and the screen identifiers and input names are written only here and in the registry.
// Each function pushes or presents on the stack of `from` (a screen on display) and gives the
// screen it opened, or null when nothing opened.
namespace navigation {

// The screen identifiers, as routes, the menu and the registry name them.
namespace screen {
inline const QString HomeFeed = QStringLiteral("mainV");
inline const QString AnimeList = QStringLiteral("animeListView");
inline const QString ReleaseCalendar = QStringLiteral("calendarView");
inline const QString News = QStringLiteral("newsView");
inline const QString Favourites = QStringLiteral("favoritesView");
inline const QString LastSeen = QStringLiteral("lastSeenView");
inline const QString Settings = QStringLiteral("settingsView");
inline const QString TitleDetails = QStringLiteral("AnimeDetails"); // with its episode list
inline const QString CommentedDetails = QStringLiteral("NewAnimeDetails"); // with its comments
inline const QString RelatedTitles = QStringLiteral("RelatedAnimeList");
inline const QString Episode = QStringLiteral("EPDetails");
inline const QString NewsItem = QStringLiteral("newsDetails");
inline const QString FilterMenu = QStringLiteral("options");
inline const QString FilterValues = QStringLiteral("optionsDetails");
inline const QString GenrePicker = QStringLiteral("genresTable");
inline const QString SignIn = QStringLiteral("LoginView");
inline const QString SignUp = QStringLiteral("SignupView");
inline const QString PicturePicker = QStringLiteral("PicturePicker");
} // namespace screen

enum class Animation { Animated, None };

// ---- A title ---------------------------------------------------------------------------------

// The details screen's inputs, always as text: servers send ids and years as strings or numbers,
// and a missing or odd value leaves the input empty.
struct TitleInputs {
    QString animeID;
    QString animeName;
    QString status;
    QString year;
    QString animeImageURL;
    // From an anime record (`id`, `name`, `status`, `year`, `image`).
    [[nodiscard]] static TitleInputs fromRecord(const QJsonObject& record);
};

// The last-seen screen keeps the episode-list details screen whatever the server says.
enum class TitleOpener { List, LastSeen };

// The commented details screen in the alternative layout (server setting
// `showPurchaseButtonForRigserUserOnly` is "1") unless opened from the last-seen screen, else the
// details screen with the episode list.
[[nodiscard]] QString titleScreen(const Preferences& preferences, TitleOpener opener);

// Offline: the "no connection" alert and nothing opens; otherwise the details screen is pushed.
Screen* openTitle(Screen& from, const TitleInputs& title, TitleOpener opener = TitleOpener::List);
// The episode-list details screen, whichever layout the server asks for (no connection check).
Screen* openTitleDetails(Screen& from, const TitleInputs& title, Animation animation = Animation::Animated);
// The titles related to `animeID` under the family root `rootID`.
Screen* openRelatedTitles(Screen& from, const QString& animeID, const QString& rootID);

// ---- An episode ------------------------------------------------------------------------------

struct EpisodeInputs {
    QString epID;
    QString animeID;
    QString animeName;
    QString epName;
    std::optional<QString> epImage; // absent: the screen's own default
    QString epImage300;
    std::optional<int> enableWriteComment;
    // The title's episode records in the server's order, when the opener has them (the next
    // episode is the one after this in it).
    QJsonArray titleEpisodes;
    QString animeImage; // the title's poster, when the opener knows it
    int playQuality = 0; // non-zero: play at once in this quality, from where it was left off
    // From an episode record of a title's episode list (`id`, `name`, `image170`, `image300`,
    // `enableComment`).
    [[nodiscard]] static EpisodeInputs fromEpisodeRecord(
        const QString& animeID, const QString& animeName, const QJsonObject& episode);
    // From a routed "openEPview" dictionary (`epid`, `animeID`, `animeName`, `epName`, `image300`
    // and, when `withPicture`, `image170`); a key it lacks leaves that input empty.
    enum class Picture { Included, Left };
    [[nodiscard]] static EpisodeInputs fromRouted(const QVariantMap& info, Picture picture);
};

Screen* openEpisode(Screen& from, const EpisodeInputs& episode, Animation animation = Animation::Animated);
// The episode screen `from` gives its place on the stack to the episode's (the next episode).
Screen* replaceEpisode(Screen& from, const EpisodeInputs& episode);

// ---- A news item -----------------------------------------------------------------------------

struct NewsInputs {
    QString newsID;
    QString newsTitle;
    std::optional<QString> newsContent; // absent or empty: the screen fetches it
    // From a routed "openNewsview" dictionary (`newsID`, `newsTitle`).
    [[nodiscard]] static NewsInputs fromRouted(const QVariantMap& info);
};

Screen* openNewsItem(Screen& from, const NewsInputs& item);

// ---- The lists and the pickers ---------------------------------------------------------------

// A front screen of the side menu, by identifier, in place of the one on display.
Screen* showFrontScreen(Screen& from, const QString& identifier);
// The anime list as the new root of the window.
Screen* showAnimeList(Screen& from);
// The anime list showing the list `command` asks for: the hand-off is written to the preferences
// (`command`, the anime list reads it when it appears), then the list becomes the root.
Screen* showListByCommand(Screen& from, const QString& command);
// From a filter picker: `command` (and `name` for the filtered lists) written and flushed
// together, then the pickers' modal stack closes and the anime list takes the choice when it
// appears again. A list without a parameter leaves `name` as it is.
void chooseList(Screen& picker, const QString& command, const std::optional<QString>& name = std::nullopt);

// The filter menu over `from`, in its own navigation stack.
Screen* presentFilterMenu(Screen& from);
// The values of one filter (`query` names it) and the genre picker, pushed in the filter menu.
Screen* openFilterValues(Screen& from, const QString& query);
Screen* openGenrePicker(Screen& from);

// ---- The account -----------------------------------------------------------------------------

Screen* presentSignIn(Screen& from);
Screen* openSignUp(Screen& from);
// The picture picker over `from`, for `source` ("camera" or "library").
Screen* presentPicturePicker(Screen& from, const QString& source);

// ---- From outside any screen: the start, a rebuilt hierarchy, the tour -----------------------

// Runs on the new screen before it is shown (a caller waiting for its first answer connects here).
using Prepare = std::function<void(Screen&)>;
// The screen `identifier` as the window's one root: every other stack goes.
Screen* installRoot(const ScreenContext& context, const QString& identifier, const Prepare& prepare = {});
// The front screen `identifier` in place of the one on display, as the side menu switches.
Screen* replaceFront(const ScreenContext& context, const QString& identifier, const Prepare& prepare = {});

} // namespace navigation
