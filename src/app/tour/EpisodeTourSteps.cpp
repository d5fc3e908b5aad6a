/*
 * Walks to an episode through two server answers: the feed's first record gives the id for a
 * details request, and the first entry in that answer's "result" list is opened as a screen. The
 * registered steps differ only in palette and in the callback run on the pushed screen. A step
 * returns before the answers come, and an empty list on the way leaves the feed on display.
 */
#include "app/tour/EpisodeTourSteps.h"
#include "app/tour/HomeFeedTourSteps.h"

#include "core/PreferenceKeys.h"
#include "core/Preferences.h"
#include "app/tour/Tour.h"
#include "ui/JsonListModel.h"
#include "ui/Navigation.h"
#include "ui/ScreenContext.h"
#include "ui/Shell.h"
#include "catalogue/HomeFeedScreen.h"
#include "episode/EpisodeScreen.h"
#include "protocol/AnswerReader.h"
#include "protocol/ContentRequests.h"

#include <QPointer>

void openFirstEpisode(const ScreenContext& context, bool lightPalette, FirstEpisodeThen then)
{
    // The callbacks run after this function has returned, so the context object must outlive both
    // answers.
    const ScreenContext* c = &context;
    showHomeFeed(context, lightPalette, [c, then](HomeFeedScreen& feed) {
        if (feed.jsonData()->isEmpty())
            return;
        const QJsonObject title = feed.jsonData()->record(0);
        const QString animeID = answer::text(title, QStringLiteral("id")).value_or(QString());
        c->api->send(
            requests::getAnimeDetails(animeID), &feed,
            [c, feed = &feed, title, then](const QJsonObject& details) {
                const auto episode = answer::objectAt(answer::list(details, QStringLiteral("result")), 0);
                if (!episode)
                    return;
                const auto text = [&title](const char* key) {
                    return answer::text(title, QString::fromLatin1(key)).value_or(QString());
                };
                // A screen of another type makes the cast null, which the test below catches along
                // with an empty callback.
                QPointer<EpisodeScreen> shown = qobject_cast<EpisodeScreen*>(
                    navigation::openEpisode(*feed,
                        navigation::EpisodeInputs::fromEpisodeRecord(text("id"), text("name"), *episode),
                        navigation::Animation::None));
                if (then && shown)
                    then(*shown);
            },
            {});
    });
}

void addEpisodeTourSteps(Tour& tour)
{
    tour.addStep(
        QStringLiteral("episode-dark"), [](const ScreenContext& context) { openFirstEpisode(context, false); });
    tour.addStep(
        QStringLiteral("episode-light"), [](const ScreenContext& context) { openFirstEpisode(context, true); });
    // A download after the ring: no companion app on the tour's machine, so its alert.
    tour.addStep(QStringLiteral("episode-handoff-alert"), [](const ScreenContext& context) {
        openFirstEpisode(context, false, [](EpisodeScreen& episode) {
            // Queued, so the download starts on a later turn, once the push and its callbacks have
            // unwound.
            QMetaObject::invokeMethod(&episode, &EpisodeScreen::downloadHD, Qt::QueuedConnection);
        });
    });
}
