// A long session: the client against the reference server, driven in rounds by its soak mode
// (`tavlora --soak PLAN`: titles opened and closed, front screens switched, comment pages,
// short playbacks, palette switches). The client reports its figures after a warm-up and at the
// end, each time over a fresh home feed with deletions run, the QML engine's garbage collected,
// kept connections dropped and idle pool threads retired: resident memory, QObjects, Qt Quick
// items, screens, open descriptors and threads. Targets: resident memory at the end at most
// 1.10x the warm-up figure, every count back to its warm-up value.
//
//     bench_soak [--plan PLAN] [--seed DIR] [--media DIR]
//     bench_soak --quick      # 30 openings; fails when screens or items stay or descriptors grow
//
// With TAVLORA_SOAK_CENSUS=1 the client also counts its live objects by class, and the classes
// whose count changed are listed.
//
// Without a display the client draws offscreen (the player then decodes without a picture).

#include "ReferenceServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>

namespace {

using Figures = QHash<QString, qint64>;

const QString kDefaultPlan = QStringLiteral("openings=300,lists=50,comments=30,playbacks=20,palettes=10");
const QString kQuickPlan = QStringLiteral("openings=30,lists=0,comments=0,playbacks=0,palettes=0");

struct Run {
    bool ok = false;
    QHash<QString, Figures> figures; // by label: warm-up, end
    QHash<QString, Figures> census; // by label, live objects by class (TAVLORA_SOAK_CENSUS=1)
    QByteArray log;
    double seconds = 0;
    int exitCode = -1; // -1 for a crash
};

Run runClient(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
    int timeoutMs)
{
    Run run;
    QProcess client;
    client.setProcessEnvironment(environment);
    client.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer clock;
    clock.start();
    client.start(program, arguments);
    static const QRegularExpression report(QStringLiteral(R"(^soak-figures (\S+) (.*)$)"));
    static const QRegularExpression census(QStringLiteral(R"(^soak-census (\S+) (.+) (\d+)$)"));
    QByteArray out;
    while (client.state() != QProcess::NotRunning && clock.elapsed() < timeoutMs) {
        client.waitForReadyRead(1000);
        out += client.readAllStandardOutput();
        run.log += client.readAllStandardError();
    }
    if (client.state() != QProcess::NotRunning) {
        std::fprintf(stderr, "bench_soak: the client did not finish in %d s\n", timeoutMs / 1000);
        client.kill();
        client.waitForFinished(5000);
    }
    out += client.readAllStandardOutput();
    run.log += client.readAllStandardError();
    run.seconds = double(clock.elapsed()) / 1000;
    for (const QByteArray& line : out.split('\n')) {
        if (const auto classes = census.match(QString::fromUtf8(line).trimmed()); classes.hasMatch())
            run.census[classes.captured(1)].insert(classes.captured(2), classes.captured(3).toLongLong());
        const auto match = report.match(QString::fromUtf8(line).trimmed());
        if (!match.hasMatch())
            continue;
        Figures& figures = run.figures[match.captured(1)];
        for (const QString& pair : match.captured(2).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            figures.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1).toLongLong());
    }
    run.exitCode = client.exitStatus() == QProcess::NormalExit ? client.exitCode() : -1;
    run.ok = run.exitCode == 0
        && run.figures.contains(QStringLiteral("warm-up")) && run.figures.contains(QStringLiteral("end"));
    return run;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({ QStringLiteral("plan"), QStringLiteral("The rounds (default: %1).").arg(kDefaultPlan),
        QStringLiteral("PLAN"), kDefaultPlan });
    parser.addOption({ QStringLiteral("quick"),
        QStringLiteral("30 openings only; exit 1 when screens or Qt Quick items stay or descriptors grow.") });
    parser.addOption({ QStringLiteral("seed"), QStringLiteral("The demo catalogue."), QStringLiteral("DIR"),
        QStringLiteral(TAVLORA_SOURCE_DIR "/data/demo") });
    parser.addOption({ QStringLiteral("media"), QStringLiteral("The demo media (posters, the test film)."),
        QStringLiteral("DIR") });
    parser.process(app);
    const bool quick = parser.isSet(QStringLiteral("quick"));
    const QString plan = quick ? kQuickPlan : parser.value(QStringLiteral("plan"));
    const QString binDir = QCoreApplication::applicationDirPath();

    QTemporaryDir work;
    QProcess server;
    QString passphrase;
    const auto address = startReferenceServer(server, binDir, work.filePath(QStringLiteral("server")),
        parser.value(QStringLiteral("seed")), parser.value(QStringLiteral("media")), &passphrase);
    if (!address)
        return 1;

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TAVLORA_PASSPHRASE"), passphrase);
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")) && !environment.contains(QStringLiteral("DISPLAY"))
        && !environment.contains(QStringLiteral("WAYLAND_DISPLAY")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const Run run = runClient(binDir + QStringLiteral("/tavlora"),
        { QStringLiteral("--soak"), plan, QStringLiteral("--content-server"), *address,
            QStringLiteral("--community-server"), *address, QStringLiteral("--data-dir"),
            work.filePath(QStringLiteral("client")) },
        environment, quick ? 180'000 : 1'800'000);
    server.terminate();
    server.waitForFinished(5000);
    if (!run.ok) {
        std::fprintf(stderr, "bench_soak: the soak run failed (exit code %d); the client's output:\n%s\n",
            run.exitCode, run.log.right(8000).constData());
        return 1;
    }

    const Figures& start = run.figures.value(QStringLiteral("warm-up"));
    const Figures& end = run.figures.value(QStringLiteral("end"));
    std::printf("Soak run (%s), %.0f s, platform %s\n", qPrintable(plan), run.seconds,
        qPrintable(environment.value(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"))));
    std::printf("  %-34s %12s %12s\n", "", "after warm-up", "at the end");
    const std::pair<const char*, const char*> rows[] { { "resident-kib", "resident memory (KiB)" },
        { "anonymous-kib", "  anonymous (KiB)" }, { "file-kib", "  file-backed (KiB)" },
        { "shared-kib", "  shared (KiB)" }, { "heap-kib", "  allocated by malloc (KiB)" },
        { "heap-held-kib", "  held by malloc (KiB)" },
        { "objects", "QObjects" }, { "quick-items", "Qt Quick items (all)" },
        { "window-items", "Qt Quick items in the window" }, { "screens", "screens" },
        { "descriptors", "open file descriptors" }, { "threads", "threads" } };
    for (const auto& [key, name] : rows)
        std::printf("  %-34s %12lld %12lld\n", name, static_cast<long long>(start.value(QLatin1String(key))),
            static_cast<long long>(end.value(QLatin1String(key))));
    const double memoryRatio = double(end.value(QStringLiteral("resident-kib")))
        / double(std::max<qint64>(1, start.value(QStringLiteral("resident-kib"))));
    const auto same = [&](const char* key) { return end.value(QLatin1String(key)) == start.value(QLatin1String(key)); };
    const bool counts = same("objects") && same("quick-items") && same("screens") && same("descriptors")
        && same("threads");
    std::printf("  resident memory ratio %.3f (target: at most 1.10); counts back to their warm-up values: %s\n",
        memoryRatio, counts ? "yes" : "no");

    // The classes whose live objects changed in number, when the client counted them by class.
    const Figures startCensus = run.census.value(QStringLiteral("warm-up"));
    const Figures endCensus = run.census.value(QStringLiteral("end"));
    QStringList classes = startCensus.keys() + endCensus.keys();
    classes.sort();
    classes.removeDuplicates();
    for (const QString& name : classes) {
        if (startCensus.value(name) != endCensus.value(name))
            std::printf("  %-34s %12lld %12lld\n", qPrintable(name), static_cast<long long>(startCensus.value(name)),
                static_cast<long long>(endCensus.value(name)));
    }

    if (quick) {
        // What the suite holds to: no screen or view left behind, no descriptor gained.
        const bool held = same("screens") && same("quick-items")
            && end.value(QStringLiteral("descriptors")) <= start.value(QStringLiteral("descriptors"));
        if (!held) {
            std::fprintf(stderr, "bench_soak: screens or Qt Quick items were left behind, or descriptors grew\n");
            return 1;
        }
    }
    return 0;
}
