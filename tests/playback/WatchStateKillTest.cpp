#include "TestFilms.h"
#include "library/SqliteDatabase.h"
#include "library/WatchStateStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <iostream>
#include <random>

namespace {

constexpr int kSaveIntervalMs = 500;
// A save is committed by the writer thread a moment after it is handed over; a kill in that
// moment finds the save before it on disk.
constexpr double kCommitAllowance = 0.25;

// The last whole "position <seconds>" line the child wrote; 0 before any.
double lastReported(const QByteArray& output)
{
    double last = 0;
    const QList<QByteArray> lines = output.split('\n');
    // The text after the last line break may be a line cut short by the kill.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (lines.at(i).startsWith("position "))
            last = lines.at(i).mid(9).toDouble();
    }
    return last;
}

// A child plays the film and saves as the player does, and is killed at a random moment. After
// every kill the file opens, passes SQLite's integrity check, and holds a position at most one save
// interval behind the last one the child reported. TAVLORA_WATCH_KILLS sets the number of kills
// (12 by default; `make check` runs more).
TEST(WatchStateKillTest, AKilledPlayerLeavesASoundFileAtMostOneSaveBehind)
{
    const int kills = qEnvironmentVariableIsSet("TAVLORA_WATCH_KILLS") ? qEnvironmentVariableIntValue("TAVLORA_WATCH_KILLS") : 12;
    ASSERT_GT(kills, 0) << "TAVLORA_WATCH_KILLS must be a positive number";
    QTemporaryDir dir;
    const QString film = dir.filePath(QStringLiteral("film.mp4"));
    ASSERT_TRUE(testFilms::make(film, { 120, false })) << "the test film could not be made (is ffmpeg installed?)";
    const QString path = dir.filePath(QStringLiteral("watchState.sqlite"));
    const QString child = qEnvironmentVariable("TAVLORA_BIN_DIR") + QStringLiteral("/tavlora-watch-child");
    ASSERT_TRUE(QFile::exists(child)) << child.toStdString();

    std::random_device device;
    const unsigned seed = device();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMs(100, 3000);
    double worstLag = 0;
    int sound = 0;
    for (int round = 0; round < kills; ++round) {
        const QString episode = QStringLiteral("episode-%1").arg(round);
        QProcess process;
        process.start(child, { film, path, episode, QString::number(kSaveIntervalMs) });
        ASSERT_TRUE(process.waitForStarted(10000));
        // The delay runs from the first position reported, not from the start of the process.
        QByteArray output;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            output += process.readAllStandardOutput();
            return lastReported(output) > 0 || process.state() != QProcess::Running;
        }, 30000)) << "the child reported no position";
        ASSERT_EQ(process.state(), QProcess::Running) << process.readAllStandardError().toStdString();
        const int delay = delayMs(random);
        QTest::qWait(delay);
        process.kill();
        ASSERT_TRUE(process.waitForFinished(10000));
        output += process.readAllStandardOutput();
        const double reported = lastReported(output);

        {
            SqliteDatabase db(path);
            ASSERT_TRUE(db.open());
            const QStringList check = db.queryTexts(QStringLiteral("PRAGMA integrity_check"));
            ASSERT_EQ(check, QStringList { QStringLiteral("ok") }) << "round " << round;
            // No row yet (killed before the first commit) counts as the start.
            const QStringList saved
                = db.queryTexts(QStringLiteral("SELECT position FROM episodeWatch WHERE episodeId = ?"), { episode });
            const double position = saved.isEmpty() ? 0 : saved.first().toDouble();
            const double lag = reported - position;
            worstLag = std::max(worstLag, lag);
            EXPECT_LE(lag, kSaveIntervalMs / 1000.0 + kCommitAllowance)
                << "round " << round << ": reported " << reported << ", saved " << position << ", killed after "
                << delay << " ms (seed " << seed << ")";
            EXPECT_GE(lag, -0.05) << "round " << round << ": a save ahead of what was played";
        }
        // The store opens it as it is: nothing set aside.
        const WatchStateStore store(path);
        if (QDir(dir.path()).entryList({ QStringLiteral("*.corrupt-*") }).isEmpty())
            ++sound;
    }
    std::cout << "[ figures  ] " << kills << " players killed, " << sound << " files sound, worst lag "
              << worstLag << " s behind the last reported position (save interval " << kSaveIntervalMs / 1000.0
              << " s)" << std::endl;
    EXPECT_EQ(sound, kills);
}

} // namespace
