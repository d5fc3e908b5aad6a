#include "app/tour/WatchStateTourSteps.h"

#include "app/tour/EpisodeTourSteps.h"
#include "app/tour/HomeFeedTourSteps.h"
#include "app/tour/Tour.h"
#include "episode/EpisodeScreen.h"
#include "library/WatchStateStore.h"
#include "protocol/AnswerReader.h"
#include "protocol/Api.h"
#include "protocol/ContentRequests.h"
#include "ui/ScreenContext.h"
#include "ui/Shell.h"

#include <QJsonArray>

#include <memory>

namespace {

constexpr double kEpisodeSeconds = 24 * 60;
constexpr int kStripTitles = 4;

// The first episode of `title` (a feed record) left at `share` of its length, `minutesAgo`.
EpisodeWatch leftOff(const QString& titleId, const QJsonObject& title, const QJsonObject& episode, double share,
    int minutesAgo, const QDateTime& now)
{
    const auto text = [](const QJsonObject& record, const char* key) {
        return answer::text(record, QString::fromLatin1(key)).value_or(QString());
    };
    EpisodeWatch e;
    e.episodeId = text(episode, "id");
    e.titleId = titleId;
    e.episodeName = text(episode, "name");
    e.titleName = text(title, "name");
    e.episodeImage = text(episode, "image170");
    e.episodeImage300 = text(episode, "image300");
    e.titleImage = text(title, "image");
    e.quality = QStringLiteral("1");
    e.cmode = QStringLiteral("0");
    e.position = share * kEpisodeSeconds;
    e.duration = kEpisodeSeconds;
    e.lastPlayed = now.addSecs(-60 * minutesAgo);
    return e;
}

} // namespace

void addWatchStateTourSteps(Tour& tour)
{
    // Left at 12:34 last time: the player asks before it plays.
    tour.addStep(QStringLiteral("player-resume"), [](const ScreenContext& context) {
        context.shell->closeMenu(false);
        const ScreenContext* c = &context;
        openFirstEpisode(context, false, [c](EpisodeScreen& episode) {
            if (!c->watchState)
                return;
            EpisodeWatch e;
            e.episodeId = episode.epID();
            e.titleId = episode.animeID();
            e.episodeName = episode.epName();
            e.titleName = episode.animeName();
            e.quality = QStringLiteral("1");
            e.cmode = QStringLiteral("0");
            e.position = 12 * 60 + 34;
            e.duration = kEpisodeSeconds;
            e.lastPlayed = c->now();
            c->watchState->saveEpisode(e);
            QMetaObject::invokeMethod(&episode, &EpisodeScreen::playHD, Qt::QueuedConnection);
        });
    });
    // The first episodes of the feed's first titles, each left part way, then the feed.
    tour.addStep(QStringLiteral("home-continue-watching"), [](const ScreenContext& context) {
        const ScreenContext* c = &context;
        withHomeFeed(context, [c](const QJsonObject& feed) {
            const QJsonArray titles = answer::list(feed, QStringLiteral("result"));
            const int count = std::min(int(titles.size()), kStripTitles);
            auto waiting = std::make_shared<int>(count);
            const auto done = [c, waiting] {
                if (--*waiting == 0)
                    showHomeFeed(*c, false, {});
            };
            if (count == 0 || !c->watchState)
                return showHomeFeed(*c, false, {});
            for (int i = 0; i < count; ++i) {
                const QJsonObject title = titles.at(i).toObject();
                const QString titleId = answer::text(title, QStringLiteral("id")).value_or(QString());
                c->api->send(
                    requests::getAnimeDetails(titleId), c->shell,
                    [c, i, title, titleId, done](const QJsonObject& details) {
                        if (const auto episode = answer::objectAt(answer::list(details, QStringLiteral("result")), 0))
                            c->watchState->saveEpisode(leftOff(titleId, title, *episode, 0.2 + 0.15 * i, i * 30, c->now()));
                        done();
                    },
                    [done](const QString&) { done(); });
            }
        });
    });
}
