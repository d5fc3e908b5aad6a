// The kill test's child: plays a film headless through a playback session, as the player does,
// saving into a watch-state file, and reports every position it reaches on its standard output
// ("position <seconds>"), line by line, until it is killed.
// Usage: tavlora-watch-child FILM WATCH_STATE EPISODE_ID SAVE_INTERVAL_MS
#include "library/WatchStateStore.h"
#include "platform/MpvPlayer.h"
#include "ui/PlaybackSession.h"

#include <QCoreApplication>
#include <QUrl>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: tavlora-watch-child FILM WATCH_STATE EPISODE_ID SAVE_INTERVAL_MS\n");
        return 2;
    }
    WatchStateStore store(args.at(2));
    EpisodeWatch episode;
    episode.episodeId = args.at(3);
    episode.titleId = QStringLiteral("kill-test");
    episode.quality = QStringLiteral("1");
    episode.cmode = QStringLiteral("0");
    PlaybackSession session(&store, episode, true, [] { return QDateTime::currentDateTimeUtc(); });
    session.setSaveInterval(args.at(4).toInt());
    MpvPlayer player(MpvPlayer::Output::Headless);
    QObject::connect(&player, &MpvPlayer::positionChanged, &player, [&player] {
        std::printf("position %.3f\n", player.position());
        std::fflush(stdout);
    });
    QObject::connect(&player, &MpvPlayer::failed, &app, [&app] { app.exit(1); });
    session.attach(&player);
    player.load(QUrl::fromLocalFile(args.at(1)));
    return app.exec();
}
