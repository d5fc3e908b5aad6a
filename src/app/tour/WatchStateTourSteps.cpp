#include "app/tour/WatchStateTourSteps.h"

#include "app/tour/EpisodeTourSteps.h"
#include "app/tour/PlayerTourSteps.h"
#include "app/tour/Tour.h"
#include "catalogue/HomeFeedScreen.h"
#include "episode/EpisodeScreen.h"
#include "menu/FrontScreens.h"
#include "platform/MpvPlayer.h"
#include "ui/Navigation.h"
#include "ui/QmlShell.h"
#include "ui/ScreenContext.h"
#include "ui/Shell.h"

#include <QPointer>

#include <functional>
#include <memory>

namespace {

// The first episode of the feed's first title played in high quality, taken to its middle and
// closed, as a user who stops part way: the watch state holds where it was left. `then` gets
// the episode screen the player closed over.
void stopFirstEpisodeHalfWay(const ScreenContext& context, QmlShell* shell, std::function<void(EpisodeScreen&)> then)
{
    context.shell->closeMenu(false);
    openFirstEpisode(context, false, [shell, then](EpisodeScreen& episode) {
        QPointer<EpisodeScreen> shown = &episode;
        QMetaObject::invokeMethod(&episode, &EpisodeScreen::playHD, Qt::QueuedConnection);
        whenPlaying(shell, [shell, shown, then](MpvPlayer& player) {
            QObject::connect(
                &player, &MpvPlayer::seekLanded, shell,
                [shell, shown, then] {
                    shell->closeVideo();
                    if (shown)
                        then(*shown);
                },
                Qt::SingleShotConnection);
            player.seek(player.duration() / 2);
        });
    });
}

} // namespace

void addWatchStateTourSteps(Tour& tour)
{
    // Left at the middle a moment ago: played again, the player asks before it plays.
    tour.addStep(
        QStringLiteral("player-resume"),
        [shell = tour.shell()](const ScreenContext& context) {
            stopFirstEpisodeHalfWay(context, shell, [](EpisodeScreen& episode) {
                QMetaObject::invokeMethod(&episode, &EpisodeScreen::playHD, Qt::QueuedConnection);
            });
        },
        [shell = tour.shell()] { return shell->videoSession() && shell->videoSession()->resumeAsked(); });
    // The same episode left at its middle, then the home feed with it in the continue strip. The
    // feed becomes the window's new root, so no sheet an earlier step left open (the sign-up
    // screen) hides it; the shot waits for the strip.
    auto stripShown = std::make_shared<bool>(false);
    tour.addStep(
        QStringLiteral("home-continue-watching"),
        [shell = tour.shell(), stripShown](const ScreenContext& context) {
            *stripShown = false;
            const ScreenContext* c = &context;
            stopFirstEpisodeHalfWay(context, shell, [c, stripShown](EpisodeScreen&) {
                navigation::installRoot(*c, homeScreenIdentifier(), [stripShown](Screen& screen) {
                    auto* feed = qobject_cast<HomeFeedScreen*>(&screen);
                    if (!feed)
                        return;
                    QObject::connect(feed, &HomeFeedScreen::feedChanged, feed,
                        [feed, stripShown] { *stripShown = feed->continueShown(); });
                });
            });
        },
        [stripShown] { return *stripShown; });
}
