/*
 * Tests that the screen saver is held off just while the local film plays, with a recorder
 * standing in for the desktop's service. The player's state passes through the media session to
 * the inhibitor, which calls Inhibit and later gives the cookie back with UnInhibit. The recorder
 * runs on its own thread and notes each call, so the tests wait for a number of calls and then
 * compare the whole list.
 */
#include "DesktopFixture.h"
#include "FakeScreenSaver.h"
#include "LogLines.h"
#include "platform/desktop/ScreenSaverInhibitor.h"

#include <QFile>
#include <QSignalSpy>

#include <memory>

namespace {

class ScreenSaverInhibitorTest : public DesktopFixture {
protected:
    void SetUp() override
    {
        DesktopFixture::SetUp();
        ASSERT_TRUE(screenSaver->registered());
    }
    // The calls the service has heard so far, once there are `count` of them.
    QStringList callsOnceThere(qsizetype count) const
    {
        // If the calls do not come in time, the list is returned as it is, and the caller's
        // comparison shows what is missing.
        waitFor([&] { return screenSaver->calls().size() >= count; });
        return screenSaver->calls();
    }

    // Declared before the inhibitor, so the service has its name before the client starts and is
    // still there when the client is destroyed.
    std::unique_ptr<FakeScreenSaver> screenSaver = std::make_unique<FakeScreenSaver>(bus.connect("screen-saver"));
    std::unique_ptr<ScreenSaverInhibitor> inhibitor
        = std::make_unique<ScreenSaverInhibitor>(session, bus.connect("client"));
};

TEST_F(ScreenSaverInhibitorTest, HeldWhilePlayingAndReleasedOnPauseEndAndQuit)
{
    ASSERT_NO_FATAL_FAILURE(playFilm());
    EXPECT_EQ(callsOnceThere(1), QStringList { "Inhibit 1" });
    // The service notes the call before its answer is back at the client, so this state needs a
    // wait of its own.
    ASSERT_TRUE(waitFor([&] { return inhibitor->inhibited(); }));
    EXPECT_TRUE(screenSaver->named());

    player.setPaused(true);
    EXPECT_EQ(callsOnceThere(2), (QStringList { "Inhibit 1", "UnInhibit 1" }));
    EXPECT_FALSE(inhibitor->inhibited());

    // Played on to its end: held again, then released when it stops there.
    player.seek(kFilmSeconds - 1);
    player.setPaused(false);
    EXPECT_EQ(callsOnceThere(4), (QStringList { "Inhibit 1", "UnInhibit 1", "Inhibit 2", "UnInhibit 2" }));
    EXPECT_TRUE(player.ended());

    // Played again from the start, then the client quits while it plays.
    session.play();
    EXPECT_EQ(callsOnceThere(5).last(), "Inhibit 3");
    ASSERT_TRUE(waitFor([&] { return inhibitor->inhibited(); }));
    inhibitor.reset();
    // Read without a wait: the release has to have reached the service by the time the destructor
    // returns.
    EXPECT_EQ(screenSaver->calls().last(), "UnInhibit 3") << "released before the client is gone";
    EXPECT_EQ(screenSaver->held(), 0);
}

TEST_F(ScreenSaverInhibitorTest, ReleasedWhenTheStreamFails)
{
    const QString broken = dir->filePath(QStringLiteral("broken.mp4"));
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Bytes that are no film. The inner scope closes the file before the player opens it.
        file.write(QByteArray(64 * 1024, 'x'));
    }
    session.setLocalPlayer(&player);
    QSignalSpy failed(&player, &MpvPlayer::failed);
    player.load(QUrl::fromLocalFile(broken));
    ASSERT_TRUE(waitFor([&] { return failed.count() > 0; }));
    // Leaves time for a late call. A count of zero fits both a hold that was given back and one
    // that was never asked for.
    QTest::qWait(200);
    EXPECT_EQ(screenSaver->held(), 0) << screenSaver->calls().join(", ").toStdString();
    EXPECT_FALSE(inhibitor->inhibited());
}

TEST_F(ScreenSaverInhibitorTest, ReleasedWhenACastSessionOpens)
{
    ASSERT_NO_FATAL_FAILURE(playFilm());
    EXPECT_EQ(callsOnceThere(1), QStringList { "Inhibit 1" });
    // The film is not paused by the test, so the release can only follow from the cast session.
    FakeCastReceiver receiver;
    ASSERT_NO_FATAL_FAILURE(openCastSession(receiver));
    EXPECT_EQ(callsOnceThere(2), (QStringList { "Inhibit 1", "UnInhibit 1" }));
    EXPECT_FALSE(inhibitor->inhibited());
}

TEST_F(ScreenSaverInhibitorTest, WithoutTheServiceItSaysSoOnceAndPlaysOn)
{
    // Takes the service away before anything plays, so the first request already finds nobody.
    screenSaver.reset();
    const LogLines logged([](QtMsgType, const QMessageLogContext&, const QString& text) {
        return text.contains(QLatin1String("screen saver"));
    });
    ASSERT_NO_FATAL_FAILURE(playFilm());
    player.setPaused(true);
    ASSERT_TRUE(waitFor([&] { return player.paused(); }));
    // Playing a second time gives a second reason to ask, and still only one line may be logged.
    player.setPaused(false);
    ASSERT_TRUE(waitFor([&] { return logged.count() >= 1; }));
    // Time for a second line to show up, if there were one.
    QTest::qWait(300);
    EXPECT_EQ(logged.count(), 1) << logged.lines().join("\n").toStdString();
    EXPECT_FALSE(inhibitor->inhibited());
    EXPECT_FALSE(player.paused()) << "playback goes on";
}

} // namespace
