/*
 * Adds two tour steps, one opening an episode by the notification route and one opening a choice
 * in the settings. The first runs as a chain of callbacks: the feed's answer leads to a details
 * request, whose answer yields the episode to route. An empty feed or an unmatched episode name
 * ends the chain with nothing opened.
 */
#include "app/tour/DesktopTourSteps.h"

#include "app/desktop/NewEpisodeCheck.h"
#include "app/tour/HomeFeedTourSteps.h"
#include "app/tour/Tour.h"
#include "catalogue/HomeFeedScreen.h"
#include "core/NotificationRoute.h"
#include "core/PreferenceKeys.h"
#include "core/Preferences.h"
#include "protocol/AnswerReader.h"
#include "protocol/ContentRequests.h"
#include "settings/SettingsScreen.h"
#include "ui/JsonListModel.h"
#include "ui/Navigation.h"
#include "ui/ScreenContext.h"
#include "ui/Shell.h"

namespace {

QString textOf(const QJsonObject& record, const char* key)
{
    return answer::text(record, QString::fromLatin1(key)).value_or(QString());
}

// The payload of the first newest episode the feed lists, as the new-episode check builds it:
// the episode record of its title whose name is the record's `epName`.
void routeFirstNewEpisode(const ScreenContext& context, HomeFeedScreen& feed)
{
    if (feed.jsonData2()->isEmpty())
        return;
    const QJsonObject record = feed.jsonData2()->record(0);
    // The callback keeps only this pointer, so the context must outlive the request.
    const ScreenContext* c = &context;
    c->api->send(requests::getAnimeDetails(textOf(record, "id")), &feed,
        [c, record](const QJsonObject& details) {
            const QString epName = textOf(record, "epName");
            // The feed's record gives only the episode's name, so the full episode record is
            // looked up in the title's details.
            if (const std::optional<QJsonObject> episode = NewEpisodeCheck::episodeNamed(details, epName)) {
                routeNotification(
                    NewEpisodeCheck::payloadFor(textOf(record, "id"), textOf(record, "name"), epName, *episode),
                    *c->router, nullptr);
            }
        },
        {});
}

} // namespace

void addDesktopTourSteps(Tour& tour)
{
    tour.addStep(QStringLiteral("notify-episode"), [](const ScreenContext& context) {
        const ScreenContext* c = &context;
        showHomeFeed(context, false, [c](HomeFeedScreen& feed) { routeFirstNewEpisode(*c, feed); });
    });
    tour.addStep(QStringLiteral("settings-desktop-interval"), [](const ScreenContext& context) {
        // False selects the dark palette despite the key's name: showHomeFeed stores its
        // lightPalette argument under the same key.
        context.preferences->setFlag(PreferenceKeys::enableDarkMode, false);
        context.shell->closeMenu(false);
        auto* settings
            = qobject_cast<SettingsScreen*>(navigation::replaceFront(context, navigation::screen::Settings));
        if (settings)
            settings->selectRow(2, SettingsScreen::CheckIntervalRow);
    });
}
