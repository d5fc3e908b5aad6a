#include "app/tour/PlayerTourSteps.h"

#include "core/Config.h"
#include "core/LogCategories.h"
#include "app/tour/EpisodeTourSteps.h"
#include "app/tour/Tour.h"
#include "library/WatchStateStore.h"
#include "ui/ScreenContext.h"
#include "ui/QmlShell.h"
#include "ui/Shell.h"
#include "episode/EpisodeScreen.h"
#include "episode/VideoSourceDecoder.h"
#include "platform/MpvPlayer.h"
#include "protocol/AnswerReader.h"
#include "protocol/Api.h"
#include "protocol/ContentRequests.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// The first episode's video address, found the way a user reaches it (for an address the
// server does not have): the feed's first title,
// that title's first episode, its video source in the given quality.
void findFirstEpisodeVideo(const ScreenContext& context, requests::VideoQuality quality,
    std::function<void(const QUrl& url, const QString& title)> done)
{
    Api* api = context.api;
    QObject* owner = context.shell;
    const QString passphrase = context.config ? context.config->passphrase() : QString();
    const auto failed = [](const QString& reason) { qCWarning(lcTour) << "no video to play:" << reason; };
    api->send(
        requests::getNewEpAndAnime(QStringLiteral("0"), QStringLiteral("0")), owner,
        [=](const QJsonObject& feed) {
            const auto title = answer::objectAt(answer::list(feed, QStringLiteral("result")), 0);
            const auto animeID = title ? answer::text(*title, QStringLiteral("id")) : std::nullopt;
            if (!animeID)
                return failed(QStringLiteral("the feed has no title"));
            api->send(
                requests::getAnimeDetails(*animeID), owner,
                [=](const QJsonObject& details) {
                    const auto episode = answer::objectAt(answer::list(details, QStringLiteral("result")), 0);
                    const auto epID = episode ? answer::text(*episode, QStringLiteral("id")) : std::nullopt;
                    if (!epID)
                        return failed(QStringLiteral("the title has no episode"));
                    const QString name = answer::string(*episode, QStringLiteral("name")).value_or(QString());
                    api->sendRaw(
                        requests::getVideoURL(*epID, quality), owner,
                        [=](const QByteArray& body) {
                            const auto sources = decryptVideoSource(body, passphrase);
                            const auto source = sources ? answer::objectAt(*sources, 0) : std::nullopt;
                            const auto url = source ? answer::string(*source, QStringLiteral("url")) : std::nullopt;
                            if (!url || url->isEmpty())
                                return failed(QStringLiteral("the video source did not open"));
                            done(QUrl(*url), name);
                        },
                        failed);
                },
                failed);
        },
        failed);
}

// How close to its end the up-next step takes the episode, as a user drags the timeline there.
constexpr double kBeforeEndSeconds = 3;

// The episode screen's HD button for the first episode of the first title, played from its start
// (where a former tour left it off is forgotten, as the continue strip's removal does).
void playFirstEpisode(const ScreenContext& context)
{
    context.shell->closeMenu(false);
    const ScreenContext* c = &context;
    openFirstEpisode(context, false, [c](EpisodeScreen& episode) {
        if (c->watchState)
            c->watchState->removeEpisode(episode.epID());
        QMetaObject::invokeMethod(&episode, &EpisodeScreen::playHD, Qt::QueuedConnection);
    });
}

} // namespace

void whenPlaying(QmlShell* shell, std::function<void(MpvPlayer& player)> then)
{
    auto* poll = new QTimer(shell);
    poll->setInterval(50);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(poll, &QTimer::timeout, shell, [shell, poll, clock, then] {
        MpvPlayer* player = shell->videoPlayer();
        const bool playing = player && player->duration() > 0 && !player->buffering();
        if (!playing && clock->elapsed() < Tour::kReadyCapMs)
            return;
        poll->stop();
        poll->deleteLater();
        if (playing)
            then(*player);
    });
    poll->start();
}

void addPlayerTourSteps(Tour& tour)
{
    // The episode screen's HD button: the ring, then the player with the video's first frame.
    tour.addStep(QStringLiteral("player-hd"), playFirstEpisode);
    // The skip button over the demo film's "Opening" chapter; the film is paused there for the
    // shot once the button shows.
    tour.addStep(
        QStringLiteral("player-skip-intro"),
        playFirstEpisode,
        [shell = tour.shell()] {
            MpvPlayer* player = shell->introSkip().player();
            if (!shell->introSkip().skipShown() || !player)
                return false;
            if (!player->paused())
                player->setPaused(true);
            return player->paused();
        });
    // The same episode taken near its end and played out: the card that counts down to the next
    // one (the title's list is asked for in the background, since the episode was not opened
    // from it).
    tour.addStep(
        QStringLiteral("player-up-next"),
        [shell = tour.shell()](const ScreenContext& context) {
            playFirstEpisode(context);
            whenPlaying(shell, [](MpvPlayer& player) { player.seek(player.duration() - kBeforeEndSeconds); });
        },
        [shell = tour.shell()] { return shell->upNext().cardShown(); });
    // The same server, an address it does not have: the player's message instead of a picture.
    tour.addStep(QStringLiteral("player-error"), [](const ScreenContext& context) {
        Shell* shell = context.shell;
        findFirstEpisodeVideo(context, requests::VideoQuality::High, [shell](QUrl url, const QString& title) {
            url.setPath(url.path() + QStringLiteral(".missing"));
            shell->playVideo(url, title);
        });
    });
}
