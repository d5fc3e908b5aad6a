// Start-up: the time from process start until the home feed has drawn its first frame with rows
// from the reference server, beside the time a minimal Qt Quick program with one text
// (bench_minimal_quick, which links nothing of the client) takes to draw its first frame, on the
// same machine in the same run. Prints the medians, the median of the ratios of runs taken in
// pairs, and each side's peak memory (VmHWM) and shared libraries mapped at that frame.
//
//     bench_startup [--runs N] [--seed DIR] [--media DIR]
//
// Both programs report through FirstFrameProbe; each is timed from just before it is started
// until its report line arrives, so process creation and dynamic linking count for both alike.
// The app keeps one data folder over the runs, as on a device: the uncounted first run is the
// very first start (it creates the library and stores the server settings), the counted ones
// are ordinary starts.
//
// Beside them, the home feed's first frame written as plain items by the app's probe and drawn by
// the minimal program: the part of the client's time that the frame's items take by themselves.
//
// Then the watch state: the time from opening a watch-state file with 200 episodes left part way
// to the continue-watching strip's rows filled from it (in this process, as the home feed does it
// when it loads), and the start-up of the app with those rows beside the one without, in pairs.

#include "ReferenceServer.h"
#include "WatchStateRows.h"
#include "app/startup/FirstFrameProbe.h"
#include "app/startup/StaticScene.h"
#include "catalogue/ContinueWatchingRows.h"
#include "ui/JsonListModel.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

constexpr int kTimeoutMs = 60'000;

struct Sample {
    double ms = 0;
    qint64 peakKib = 0;
    int libraries = 0;
};

// Starts a program and waits for its probe line; the program is ended afterwards if it lingers.
std::optional<Sample> timeToFirstFrame(
    const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    static const QRegularExpression report(
        QStringLiteral(R"(^first-frame vmhwm-kib=(-?\d+) libraries=(-?\d+))"));
    std::optional<Sample> sample;
    while (!sample && clock.elapsed() < kTimeoutMs) {
        if (!process.canReadLine() && !process.waitForReadyRead(int(kTimeoutMs - clock.elapsed())))
            break;
        while (process.canReadLine()) {
            const QString line = QString::fromUtf8(process.readLine()).trimmed();
            const auto match = report.match(line);
            if (match.hasMatch()) {
                sample = Sample { double(clock.nsecsElapsed()) / 1e6, match.captured(1).toLongLong(),
                    match.captured(2).toInt() };
                break;
            }
        }
    }
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(2000);
    }
    return sample;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

constexpr int kWatchStateRows = 200;

// Opening the watch-state file at `path` until the strip's model holds its rows, in ms.
double watchStateToStrip(const QString& path, qsizetype* shownRows)
{
    QElapsedTimer clock;
    clock.start();
    const WatchStateStore store(path);
    JsonListModel strip(continueWatching::kKeys, JsonListModel::Values::AsJson);
    strip.replace(continueWatching::rows(store, false));
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    *shownRows = strip.count();
    return ms;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({ QStringLiteral("runs"), QStringLiteral("Measured runs of each program (default 15)."),
        QStringLiteral("N"), QStringLiteral("15") });
    parser.addOption({ QStringLiteral("seed"), QStringLiteral("The demo catalogue."), QStringLiteral("DIR"),
        QStringLiteral(TAVLORA_SOURCE_DIR "/data/demo") });
    parser.addOption({ QStringLiteral("media"), QStringLiteral("The demo media (posters), when made."),
        QStringLiteral("DIR") });
    parser.process(app);
    const int runs = std::max(1, parser.value(QStringLiteral("runs")).toInt());
    const QString binDir = QCoreApplication::applicationDirPath();

    QTemporaryDir work;
    QProcess server;
    const auto address = startReferenceServer(server, binDir, work.filePath(QStringLiteral("server")),
        parser.value(QStringLiteral("seed")), parser.value(QStringLiteral("media")));
    if (!address)
        return 1;

    // Both programs draw on the same platform; without a display that is the offscreen one.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM"))
        && !environment.contains(QStringLiteral("DISPLAY"))
        && !environment.contains(QStringLiteral("WAYLAND_DISPLAY")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcessEnvironment appEnvironment = environment;
    appEnvironment.insert(QString::fromLatin1(FirstFrameProbe::kEnvironment), QStringLiteral("episodeRow0"));

    auto bare
        = [&] { return timeToFirstFrame(binDir + QStringLiteral("/bench_minimal_quick"), {}, environment); };
    // The client against the server with its data in `folder` and the given environment, until the
    // home feed's rows show.
    const auto startWith = [&](const QString& folder, const QProcessEnvironment& runEnvironment) {
        return timeToFirstFrame(binDir + QStringLiteral("/tavlora"),
            { QStringLiteral("--content-server"), *address, QStringLiteral("--community-server"), *address,
                QStringLiteral("--data-dir"), folder },
            runEnvironment);
    };
    const QString data = work.filePath(QStringLiteral("client"));
    auto homeFeed = [&] { return startWith(data, appEnvironment); };

    // One run of each first, not counted: it loads the libraries into the page cache.
    const auto firstStart = homeFeed();
    if (!firstStart || !bare()) {
        std::fprintf(stderr, "bench_startup: a program did not report its first frame\n");
        return 1;
    }
    // The home feed's first frame as plain items (app/startup/StaticScene.h), written by one more
    // uncounted start and then drawn by the minimal program: what the frame's items cost by
    // themselves, apart from making them from the feed.
    const QString scene = work.filePath(QStringLiteral("first-frame.qml"));
    QProcessEnvironment sceneWriting = appEnvironment;
    sceneWriting.insert(QString::fromLatin1(staticScene::kEnvironment), scene);
    const auto staticFeed = [&] {
        return timeToFirstFrame(binDir + QStringLiteral("/bench_minimal_quick"),
            { QStringLiteral("--scene"), scene, QStringLiteral("episodeRow0") }, environment);
    };
    if (!startWith(data, sceneWriting) || !staticFeed()) {
        std::fprintf(stderr, "bench_startup: the home feed's first frame could not be drawn as a scene\n");
        return 1;
    }
    std::vector<double> bareMs, feedMs, bareKib, feedKib, ratios, memoryRatios, sceneMs, sceneRatios;
    int bareLibraries = 0;
    int feedLibraries = 0;
    for (int i = 0; i < runs; ++i) {
        const auto b = bare();
        const auto f = homeFeed();
        if (!b || !f) {
            std::fprintf(stderr, "bench_startup: a program did not report its first frame\n");
            return 1;
        }
        bareMs.push_back(b->ms);
        bareKib.push_back(double(b->peakKib));
        feedMs.push_back(f->ms);
        feedKib.push_back(double(f->peakKib));
        // Each pair runs back to back, so the machine's drift over the whole run (other load,
        // the virtual machine) cancels out of its ratio.
        ratios.push_back(f->ms / b->ms);
        memoryRatios.push_back(double(f->peakKib) / double(b->peakKib));
        const auto s = staticFeed();
        if (!s) {
            std::fprintf(stderr, "bench_startup: the scene did not report its first frame\n");
            return 1;
        }
        sceneMs.push_back(s->ms);
        sceneRatios.push_back(s->ms / b->ms);
        bareLibraries = b->libraries;
        feedLibraries = f->libraries;
    }

    const double bareTime = median(bareMs);
    const double feedTime = median(feedMs);
    const QString platform = environment.contains(QStringLiteral("QT_QPA_PLATFORM"))
        ? environment.value(QStringLiteral("QT_QPA_PLATFORM"))
        : QStringLiteral("the display ")
            + environment.value(
                QStringLiteral("WAYLAND_DISPLAY"), environment.value(QStringLiteral("DISPLAY")));
    std::printf(
        "Start-up to the first frame, median of %d runs (platform: %s)\n", runs, qPrintable(platform));
    std::printf("  minimal Qt Quick program, one text    %8.1f ms   peak memory %7.1f MiB   %4d libraries\n",
        bareTime, median(bareKib) / 1024, bareLibraries);
    std::printf("  home feed with rows from the server   %8.1f ms   peak memory %7.1f MiB   %4d libraries\n",
        feedTime, median(feedKib) / 1024, feedLibraries);
    std::printf("  time ratio %.2f (target: at most 1.25), peak memory ratio %.2f (target: at most 1.4),\n"
                "  each the median of the %d pairs' ratios (ratios of the medians %.2f and %.2f)\n",
        median(ratios), median(memoryRatios), runs, feedTime / bareTime, median(feedKib) / median(bareKib));
    std::printf("  (the very first start, library created, uncounted: %.1f ms)\n", firstStart->ms);
    std::printf("  the home feed's first frame as plain items, drawn by the minimal program: %.1f ms,\n"
                "  ratio %.2f (median of its ratios to the minimal run before it): the frame's items alone\n",
        median(sceneMs), median(sceneRatios));

    // The watch state: a second data folder, started once like the first, then given the rows.
    const QString rowsData = work.filePath(QStringLiteral("client-with-watch-state"));
    if (!startWith(rowsData, appEnvironment)) {
        std::fprintf(stderr, "bench_startup: the app did not report its first frame\n");
        return 1;
    }
    const QString watchState = QDir(rowsData).filePath(QStringLiteral("watchState.sqlite"));
    seedWatchState(watchState, kWatchStateRows);
    std::vector<double> fillMs, withoutMs, withMs, watchRatios;
    qsizetype shown = 0;
    for (int i = 0; i < runs; ++i)
        fillMs.push_back(watchStateToStrip(watchState, &shown));
    for (int i = 0; i < runs; ++i) {
        const auto without = startWith(data, appEnvironment);
        const auto with = startWith(rowsData, appEnvironment);
        if (!without || !with) {
            std::fprintf(stderr, "bench_startup: the app did not report its first frame\n");
            return 1;
        }
        withoutMs.push_back(without->ms);
        withMs.push_back(with->ms);
        watchRatios.push_back(with->ms / without->ms);
    }
    server.terminate();
    server.waitForFinished(5000);
    std::printf("Watch state with %d episodes left part way, median of %d runs\n", kWatchStateRows, runs);
    std::printf("  file opened to the strip's model filled (%lld rows shown)  %6.2f ms (target: at most 5 ms)\n",
        static_cast<long long>(shown), median(fillMs));
    std::printf("  start-up with the rows %.1f ms, without %.1f ms: ratio %.3f (median of the %d pairs' ratios)\n",
        median(withMs), median(withoutMs), median(watchRatios), runs);
    return 0;
}
