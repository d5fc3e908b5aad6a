#include "platform/MpvPlayer.h"
#include "platform/VideoSurface.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <utility>

namespace {

// Set in the program this test starts of itself: the engine's library is looked up once per
// program, so the missing one is given to a fresh program, and the other tests keep theirs.
constexpr const char* kChildMarker = "TAVLORA_TEST_MISSING_ENGINE";

std::atomic<int> loadFailures { 0 };
QtMessageHandler previousHandler = nullptr;

// The loader's own warning, whatever reason it gives.
void countLoadFailures(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtWarningMsg && qstrcmp(context.category, "tavlora.player") == 0
        && text.startsWith(QLatin1String("the playback engine")))
        ++loadFailures;
    previousHandler(type, context, text);
}

// Playing without the engine fails like any stream that cannot be played: an error to show, no
// spinner left behind; through the bare player and through the surface the video screen uses.
// The failure is remembered: the second round neither tries nor logs again.
void playWithoutEngine()
{
    previousHandler = qInstallMessageHandler(&countLoadFailures);
    const QUrl url(QStringLiteral("http://127.0.0.1:9/episode.mp4"));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        MpvPlayer player(MpvPlayer::Output::Headless);
        EXPECT_FALSE(player.handle());
        QSignalSpy failed(&player, &MpvPlayer::failed);
        player.load(url);
        EXPECT_EQ(failed.count(), 1);
        EXPECT_FALSE(player.errorText().isEmpty());
        EXPECT_FALSE(player.buffering());

        // The surface waits for its renderer before it opens a stream; without an engine it must
        // not leave the screen waiting.
        VideoSurface surface;
        QSignalSpy surfaceFailed(surface.player(), &MpvPlayer::failed);
        surface.setSource(url);
        EXPECT_EQ(surfaceFailed.count(), 1);
        EXPECT_FALSE(surface.player()->errorText().isEmpty());
        EXPECT_FALSE(surface.player()->buffering());
        // The controls still work on it, doing nothing.
        surface.player()->togglePause();
        surface.player()->seekBy(10);
        surface.player()->setAudioTrack(1);
        surface.player()->stop();
    }
    EXPECT_EQ(loadFailures.load(), 1) << "the failed load was tried or logged again";
    qInstallMessageHandler(previousHandler);
}

// Run once for a library that is not there and once for one that is not the engine (every
// function missing).
TEST(MissingEngineTest, PlayingReportsTheErrorAndTheLoadIsNotRetried)
{
    if (qEnvironmentVariableIsSet(kChildMarker)) {
        playWithoutEngine();
        return;
    }
    QTemporaryDir dir;
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filter
        = QStringLiteral("--gtest_filter=%1.%2")
              .arg(QString::fromUtf8(test->test_suite_name()), QString::fromUtf8(test->name()));
    const std::pair<const char*, QString> cases[] {
        { "no such file", dir.filePath(QStringLiteral("libmpv.so.2")) },
        { "not the engine", QStringLiteral("libz.so.1") },
    };
    for (const auto& [name, library] : cases) {
        SCOPED_TRACE(name);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TAVLORA_MPV_LIBRARY"), library);
        environment.insert(QString::fromLatin1(kChildMarker), QStringLiteral("1"));
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), { filter });
        ASSERT_TRUE(child.waitForFinished(60000));
        const std::string output = child.readAll().toStdString();
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output;
        EXPECT_EQ(child.exitCode(), 0) << output;
        EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
    }
}

} // namespace
