#include "TestFilms.h"
#include "TestHttpServer.h"
#include "platform/MpvLibrary.h"
#include "platform/MpvPlayer.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Generous: the engine runs at real speed beside other programs on a busy machine.
constexpr int kWaitMs = 20000;

// Two-second films with a picture and a tone, made by ffmpeg once for the whole program: one
// plain, one in the chapters "Opening" and "Episode".
class MpvPlayerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        film = dir->filePath(QStringLiteral("two-seconds.mp4"));
        chaptered = dir->filePath(QStringLiteral("chaptered.mp4"));
        made = testFilms::make(film, { 2 })
            && testFilms::make(chaptered, { 2, false, { { QStringLiteral("Opening"), 0 }, { QStringLiteral("Episode"), 1 } } });
    }
    static void TearDownTestSuite()
    {
        delete dir;
        dir = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(made) << "the test film could not be made (is ffmpeg installed?)"; }

    static bool waitFor(const std::function<bool()>& condition)
    {
        // Keeps the event loop running while it waits, which lets queued signals and the player's
        // updates arrive; a plain sleep would hold them back.
        return QTest::qWaitFor(condition, kWaitMs);
    }

    static inline QTemporaryDir* dir = nullptr;
    static inline QString film;
    static inline QString chaptered;
    static inline bool made = false;
    // Not static, unlike the film: each test gets a new player, so no pause, error or output
    // setting carries over.
    MpvPlayer player { MpvPlayer::Output::Headless };
};

TEST_F(MpvPlayerTest, PlaysAndSeeks)
{
    ASSERT_TRUE(player.handle());
    QSignalSpy started(&player, &MpvPlayer::started);
    QSignalSpy failed(&player, &MpvPlayer::failed);
    player.load(QUrl::fromLocalFile(film));
    EXPECT_TRUE(player.buffering()) << "the spinner shows while the file opens";

    ASSERT_TRUE(waitFor([&] { return started.count() > 0; }));
    EXPECT_NEAR(player.duration(), 2.0, 0.2);
    EXPECT_EQ(player.audioTracks().size(), 1);
    ASSERT_TRUE(waitFor([&] { return player.position() > 0.4; })) << "position stays at " << player.position();
    EXPECT_FALSE(player.buffering());

    // Paused, the position stays put; a seek lands where it was asked, still paused.
    player.setPaused(true);
    ASSERT_TRUE(waitFor([&] { return player.paused(); }));
    // Attached before the seek, or a landing reported early would be missed.
    QSignalSpy landed(&player, &MpvPlayer::seekLanded);
    player.seek(1.5);
    ASSERT_TRUE(waitFor([&] { return landed.count() > 0; }));
    EXPECT_NEAR(player.position(), 1.5, 0.25);
    // Long enough to show a player that runs on: from 1.5 it would reach about 1.8, outside the
    // allowed 1.25 to 1.75.
    QTest::qWait(300);
    EXPECT_NEAR(player.position(), 1.5, 0.25);

    // Played on, it reaches the end and stays there.
    player.setPaused(false);
    ASSERT_TRUE(waitFor([&] { return player.ended(); }));
    EXPECT_NEAR(player.position(), 2.0, 0.25);
    EXPECT_EQ(failed.count(), 0) << player.errorText().toStdString();
    EXPECT_TRUE(player.errorText().isEmpty());
}

// The chapters come with their titles and starts; the chapter list is no track to choose.
TEST_F(MpvPlayerTest, ReadsTheChaptersOfTheStream)
{
    ASSERT_TRUE(player.handle());
    QSignalSpy started(&player, &MpvPlayer::started);
    player.load(QUrl::fromLocalFile(chaptered));
    ASSERT_TRUE(waitFor([&] { return started.count() > 0 && player.chapters().size() == 2; }));
    const QVariantMap opening = player.chapters().at(0).toMap();
    const QVariantMap episode = player.chapters().at(1).toMap();
    EXPECT_EQ(opening.value("title").toString(), QStringLiteral("Opening"));
    EXPECT_NEAR(opening.value("start").toDouble(), 0, 0.05);
    EXPECT_EQ(episode.value("title").toString(), QStringLiteral("Episode"));
    EXPECT_NEAR(episode.value("start").toDouble(), 1, 0.05);
    EXPECT_TRUE(player.subtitleTracks().isEmpty());

    // A stream without chapters has none, not the last one's.
    player.load(QUrl::fromLocalFile(film));
    ASSERT_TRUE(waitFor([&] { return started.count() > 1; }));
    EXPECT_TRUE(player.chapters().isEmpty());
}

TEST_F(MpvPlayerTest, ReportsSourcesItCannotPlay)
{
    TestHttpServer server;
    ASSERT_TRUE(server.isListening());
    server.setDefaultAnswer(ScriptedAnswer::withType("text/html", "<html>not here</html>", 404));
    const QString broken = dir->filePath(QStringLiteral("broken.mp4"));
    {
        // The inner block closes the file, so all its bytes are written out before the player
        // opens it.
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(64 * 1024, 'x'));
    }
    const std::pair<const char*, QUrl> cases[] {
        { "not a video", QUrl::fromLocalFile(broken) },
        { "no such file", QUrl::fromLocalFile(dir->filePath(QStringLiteral("absent.mp4"))) },
        { "404 from the server", server.url(QStringLiteral("/v/missing.mp4")) },
    };
    for (const auto& [name, url] : cases) {
        SCOPED_TRACE(name);
        // New spies for each case start at zero, while the player is the same one, so an earlier
        // failure cannot satisfy the wait below.
        QSignalSpy started(&player, &MpvPlayer::started);
        QSignalSpy failed(&player, &MpvPlayer::failed);
        player.load(url);
        ASSERT_TRUE(waitFor([&] { return failed.count() > 0; }));
        EXPECT_FALSE(player.errorText().isEmpty());
        EXPECT_EQ(started.count(), 0);
        EXPECT_FALSE(player.buffering()) << "no spinner left over an error";
    }
    // Shows that the 404 case really went over HTTP rather than failing before a request was sent.
    EXPECT_GE(server.requestCount(), 1);

    // The same player plays a good file after the failures, with the error gone.
    QSignalSpy started(&player, &MpvPlayer::started);
    player.load(QUrl::fromLocalFile(film));
    ASSERT_TRUE(waitFor([&] { return started.count() > 0; }));
    EXPECT_TRUE(player.errorText().isEmpty());
}

// The sound track reaches an audio output: the engine's PCM writer stands in for a sound card
// (a test machine has none), and the film's tone must come out as samples that are not silence.
TEST_F(MpvPlayerTest, SoundReachesTheAudioOutput)
{
    ASSERT_TRUE(player.handle());
    const QString wave = dir->filePath(QStringLiteral("sound.wav"));
    const MpvLibrary* mpv = MpvLibrary::get();
    // The output is chosen before load(), because the engine opens it when playback starts. A
    // negative result is an mpv error code.
    ASSERT_GE(mpv->set_property_string(player.handle().get(), "ao-pcm-file", wave.toUtf8().constData()), 0);
    ASSERT_GE(mpv->set_property_string(player.handle().get(), "audio-format", "s16"), 0);
    ASSERT_GE(mpv->set_property_string(player.handle().get(), "ao", "pcm"), 0);
    player.load(QUrl::fromLocalFile(film));
    ASSERT_TRUE(waitFor([&] { return player.ended(); }));
    player.stop();

    QFile file(wave);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // 44 is the length of a plain WAV header. Stereo sound at 44100 Hz with 2 bytes a sample takes
    // 176400 bytes a second, so 44100 bytes are a quarter of a second.
    ASSERT_GT(bytes.size(), 44 + 44100) << "less than a quarter second of sound was written";
    int loud = 0;
    // Reads the bytes as signed 16-bit samples, which holds only because "audio-format" was set to
    // s16 above.
    const auto* samples = reinterpret_cast<const qint16*>(bytes.constData() + 44);
    for (qsizetype i = 0; i < (bytes.size() - 44) / 2; ++i)
        loud += std::abs(samples[i]) > 1000 ? 1 : 0;
    // The smallest file accepted above holds 22050 samples, so somewhat under half of them being
    // loud is enough. A sine passes through zero all the time, so not every sample can exceed
    // 1000.
    EXPECT_GT(loud, 10000) << "the tone came out as silence";
}

} // namespace
