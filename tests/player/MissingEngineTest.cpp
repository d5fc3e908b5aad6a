#include "ChildProgram.h"
#include "LogLines.h"
#include "platform/MpvPlayer.h"
#include "platform/VideoSurface.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

// Playing without the engine fails like any stream that cannot be played: an error to show, no
// spinner left behind; through the bare player and through the surface the video screen uses.
// The failure is remembered: the second round neither tries nor logs again.
void playWithoutEngine()
{
    // The loader's own warning, whatever reason it gives.
    const LogLines loadFailures([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
        return type == QtWarningMsg && qstrcmp(context.category, "tavlora.player") == 0
            && text.startsWith(QLatin1String("the playback engine"));
    });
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
    EXPECT_EQ(loadFailures.count(), 1) << "the failed load was tried or logged again";
}

// Run once for a library that is not there and once for one that is not the engine (every
// function missing), each in a fresh program: the engine's library is looked up once per program.
TEST(MissingEngineTest, PlayingReportsTheErrorAndTheLoadIsNotRetried)
{
    if (inChildProgram()) {
        playWithoutEngine();
        return;
    }
    QTemporaryDir dir;
    const std::pair<const char*, QString> cases[] {
        { "no such file", dir.filePath(QStringLiteral("libmpv.so.2")) },
        { "not the engine", QStringLiteral("libz.so.1") },
    };
    for (const auto& [name, library] : cases) {
        SCOPED_TRACE(name);
        std::string output;
        EXPECT_TRUE(passesInChildProgram({ { QStringLiteral("TAVLORA_MPV_LIBRARY"), library } }, &output))
            << output;
    }
}

} // namespace
