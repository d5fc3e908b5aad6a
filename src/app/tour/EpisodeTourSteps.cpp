#include "app/tour/EpisodeTourSteps.h"
#include "app/tour/HomeFeedTourSteps.h"

#include "app/core/PreferenceKeys.h"
#include "app/core/Preferences.h"
#include "app/tour/Tour.h"
#include "app/ui/JsonListModel.h"
#include "app/ui/ScreenContext.h"
#include "app/ui/ScreenFactory.h"
#include "app/ui/Shell.h"
#include "catalogue/ViewController.h"
#include "episode/EPDetailsTableViewController.h"
#include "protocol/AnswerReader.h"
#include "protocol/ContentRequests.h"

#include <QPointer>

namespace {

// The episode screen's inputs from a title's record and one of its episode records, as the
// title's episode list gives them.
QVariantMap episodeInputs(const QJsonObject& title, const QJsonObject& episode)
{
    const auto text = [](const QJsonObject& record, const char* key) {
        return answer::text(record, QString::fromLatin1(key)).value_or(QString());
    };
    return { { QStringLiteral("epID"), text(episode, "id") }, { QStringLiteral("animeID"), text(title, "id") },
        { QStringLiteral("animeName"), text(title, "name") }, { QStringLiteral("epName"), text(episode, "name") },
        { QStringLiteral("epImage"), text(episode, "image170") },
        { QStringLiteral("epImage300"), text(episode, "image300") },
        { QStringLiteral("enableWriteComment"), text(episode, "enableComment").toInt() } };
}

} // namespace

void openFirstEpisode(
    const ScreenContext& context, bool lightPalette, std::function<void(EPDetailsTableViewController&)> then)
{
    const ScreenContext* c = &context;
    showHomeFeed(context, lightPalette, [c, then](ViewController& feed) {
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
                std::unique_ptr<Screen> opened
                    = c->factory->create(QStringLiteral("EPDetails"), episodeInputs(title, *episode));
                QPointer<EPDetailsTableViewController> shown
                    = qobject_cast<EPDetailsTableViewController*>(opened.get());
                c->shell->push(feed, std::move(opened), false);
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
        openFirstEpisode(context, false, [](EPDetailsTableViewController& episode) {
            QMetaObject::invokeMethod(&episode, &EPDetailsTableViewController::downloadHD, Qt::QueuedConnection);
        });
    });
}
