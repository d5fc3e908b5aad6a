// What a save of the watch state costs the thread that plays: the store keeps 5,000 episodes, and
// each of 10,000 saves (the player's save of where an episode is, for episodes taken in turn) is
// timed on the calling thread alone; the writer thread commits them meanwhile. Prints the median
// and the 99th percentile, and how long the writer took to get them all to disk.
//
//     bench_watch_state_save [--rows N] [--saves N]
#include "WatchStateRows.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({ QStringLiteral("rows"), QStringLiteral("Episodes in the store (default 5000)."),
        QStringLiteral("N"), QStringLiteral("5000") });
    parser.addOption({ QStringLiteral("saves"), QStringLiteral("Saves timed (default 10000)."), QStringLiteral("N"),
        QStringLiteral("10000") });
    parser.process(app);
    const int rows = std::max(1, parser.value(QStringLiteral("rows")).toInt());
    const int saves = std::max(1, parser.value(QStringLiteral("saves")).toInt());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("watchState.sqlite"));
    seedWatchState(path, rows);
    WatchStateStore store(path);

    const QDateTime now = QDateTime::currentDateTimeUtc();
    std::vector<double> costs;
    costs.reserve(size_t(saves));
    QElapsedTimer all;
    all.start();
    for (int i = 0; i < saves; ++i) {
        // What the session hands over: the episode as it is now, its time read from the clock.
        EpisodeWatch e = benchEpisode(i % rows, now);
        e.position += i * 0.5;
        QElapsedTimer clock;
        clock.start();
        e.lastPlayed = QDateTime::currentDateTimeUtc();
        store.saveEpisode(e);
        costs.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    const double handedMs = double(all.nsecsElapsed()) / 1e6;
    store.flush();
    const double writtenMs = double(all.nsecsElapsed()) / 1e6;

    std::sort(costs.begin(), costs.end());
    const auto at = [&](double share) { return costs[std::min(costs.size() - 1, size_t(share * double(costs.size())))]; };
    std::printf("Watch-state save on the playing thread, %d saves with %d episodes stored\n", saves, rows);
    std::printf("  median %.4f ms, 99th percentile %.4f ms, worst %.4f ms (target: at most 0.2 ms)\n", at(0.5),
        at(0.99), costs.back());
    std::printf("  all handed over in %.1f ms, on disk %.1f ms after the first\n", handedMs, writtenMs);
    return 0;
}
