#pragma once

#include "PrivateSessionBus.h"
#include "TestFilms.h"
#include "cast/FakeCastReceiver.h"
#include "platform/DesktopCastSender.h"
#include "platform/MpvPlayer.h"
#include "platform/desktop/MediaSession.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

// The desktop's side of playback on a bus of the test's own: a thirty-second film (made once for
// the program), a headless player, a cast sender and the session that the desktop services
// follow.
class DesktopFixture : public ::testing::Test {
protected:
    // Generous: the engine runs at real speed beside other programs on a busy machine.
    static constexpr int kWaitMs = 20000;
    static constexpr double kFilmSeconds = 30;

    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        film = dir->filePath(QStringLiteral("thirty-seconds.mp4"));
        made = testFilms::make(film, { .seconds = int(kFilmSeconds) });
    }
    static void TearDownTestSuite()
    {
        delete dir;
        dir = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(made) << "the test film could not be made (is ffmpeg installed?)";
        ASSERT_FALSE(bus.address().isEmpty()) << bus.error().toStdString();
        ASSERT_TRUE(player.handle()) << "the playback engine did not start";
    }

    static bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, kWaitMs); }

    // The film plays in the player the session follows.
    void playFilm()
    {
        session.setLocalPlayer(&player);
        QSignalSpy started(&player, &MpvPlayer::started);
        player.load(QUrl::fromLocalFile(film));
        ASSERT_TRUE(waitFor([&] { return started.count() > 0; }));
    }

    // A cast session with `receiver`, opened as a user does (through the chooser).
    void openCastSession(FakeCastReceiver& receiver)
    {
        ASSERT_TRUE(receiver.listen());
        cast.setup(QStringLiteral("CC1AD845"));
        cast.setConfiguredDevices({ receiver.address() });
        ASSERT_TRUE(cast.showDeviceChooser());
        cast.connectDevice(0);
        ASSERT_TRUE(waitFor([&] { return cast.hasSession(); }));
    }

    static inline QTemporaryDir* dir = nullptr;
    static inline QString film;
    static inline bool made = false;
    PrivateSessionBus bus;
    MpvPlayer player { MpvPlayer::Output::Headless };
    // No session unless a test opens one.
    DesktopCastSender cast;
    MediaSession session { &cast };
};
