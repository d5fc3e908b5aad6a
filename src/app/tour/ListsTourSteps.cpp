/*
 * Registers the steps for the library lists, the calendar and the news, nearly all of them through
 * one helper that sets the palette, closes the menu and replaces the front screen. The dark
 * favourites step is the only one that fills the library, from a feed answer. The light favourites
 * and last-seen steps fetch nothing for it and show what is stored, so that step has to stay ahead
 * of them.
 */
#include "app/tour/ListsTourSteps.h"

#include "app/tour/Tour.h"
#include "core/PreferenceKeys.h"
#include "core/Preferences.h"
#include "library/LibraryDatabase.h"
#include "lists/NewsListScreen.h"
#include "protocol/AnswerReader.h"
#include "ui/JsonListModel.h"
#include "ui/Navigation.h"
#include "ui/ScreenContext.h"
#include "ui/Shell.h"

namespace {

constexpr int kFavourites = 3;
constexpr int kWatched = 2;

void showFront(const ScreenContext& context, const QString& identifier, bool lightPalette)
{
    // A true value under this key selects the light palette, whatever the key's name suggests, so
    // the argument goes in without negation. It is stored before the new front screen is opened.
    context.preferences->setFlag(PreferenceKeys::enableDarkMode, lightPalette);
    context.shell->closeMenu(false);
    navigation::replaceFront(context, identifier);
}

// The first titles of the first strip become favourites, and the titles of the first newest
// episodes are watched, whatever the server calls them.
void fillLibrary(const ScreenContext& context, const QJsonObject& feed)
{
    const LibraryDatabase& library = *context.library;
    const QJsonArray titles = answer::list(feed, QStringLiteral("result"));
    for (qsizetype i = 0; i < titles.size() && i < kFavourites; ++i) {
        const std::optional<QString> id
            = answer::text(answer::objectAt(titles, i).value_or(QJsonObject()), QStringLiteral("id"));
        // A title with any other state is left as the library has it.
        if (id && library.favouriteState(*id) == 0)
            library.addToList(*id, ListKind::Favourites);
    }
    const QJsonArray episodes = answer::list(feed, QStringLiteral("result2"));
    // The limit counts positions, not recorded episodes: if the first of two records lacks its
    // epID, only the second is recorded.
    for (qsizetype i = 0; i < episodes.size() && i < kWatched; ++i) {
        const QJsonObject episode = answer::objectAt(episodes, i).value_or(QJsonObject());
        const std::optional<QString> id = answer::text(episode, QStringLiteral("id"));
        const std::optional<QString> epID = answer::text(episode, QStringLiteral("epID"));
        if (id && epID)
            library.recordWatching(*epID, *id);
    }
}

} // namespace

void addListsTourSteps(Tour& tour)
{
    tour.addStep(QStringLiteral("favourites-dark"), [](const ScreenContext& context) {
        // Done here as well as in showFront, which runs only when the feed answer arrives, so the
        // palette and the closed menu already hold during the wait.
        context.preferences->setFlag(PreferenceKeys::enableDarkMode, false);
        context.shell->closeMenu(false);
        const ScreenContext* shared = &context;
        // The callback also runs, with an empty object, when the request fails, so the screen is
        // shown either way. The library is filled first so that the new screen finds the entries.
        withHomeFeed(context, [shared](const QJsonObject& feed) {
            fillLibrary(*shared, feed);
            showFront(*shared, QStringLiteral("favoritesView"), false);
        });
    });
    tour.addStep(QStringLiteral("favourites-light"),
        [](const ScreenContext& context) { showFront(context, QStringLiteral("favoritesView"), true); });
    for (const bool light : { false, true }) {
        const QString palette = light ? QStringLiteral("-light") : QStringLiteral("-dark");
        tour.addStep(QStringLiteral("last-seen") + palette, [light](const ScreenContext& context) {
            showFront(context, QStringLiteral("lastSeenView"), light);
        });
    }
    for (const bool light : { false, true }) {
        const QString palette = light ? QStringLiteral("-light") : QStringLiteral("-dark");
        tour.addStep(QStringLiteral("calendar") + palette, [light](const ScreenContext& context) {
            showFront(context, QStringLiteral("calendarView"), light);
        });
    }
    for (const bool light : { false, true }) {
        const QString palette = light ? QStringLiteral("-light") : QStringLiteral("-dark");
        tour.addStep(QStringLiteral("news") + palette,
            [light](const ScreenContext& context) { showFront(context, navigation::screen::News, light); });
    }
    // The first item of whatever list the server sends.
    tour.addStep(QStringLiteral("news-first-item"), [](const ScreenContext& context) {
        // The same moves as showFront, written out because that helper hands no callback to
        // replaceFront.
        context.preferences->setFlag(PreferenceKeys::enableDarkMode, false);
        context.shell->closeMenu(false);
        navigation::replaceFront(context, navigation::screen::News, [](Screen& screen) {
            if (auto* news = qobject_cast<NewsListScreen*>(&screen)) {
                // Selects a turn after the count first changes. Single-shot keeps a later change
                // of the list from selecting the row again.
                QObject::connect(
                    news->jsonData(), &JsonListModel::countChanged, news, [news] { news->selectRow(0); },
                    Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
            }
        });
    });
}
