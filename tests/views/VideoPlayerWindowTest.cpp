#include "WindowFixture.h"
#include "platform/MpvPlayer.h"
#include "ui/QmlShell.h"

#include <QPointer>
#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class VideoPlayerWindowTest : public WindowFixture { };

// A stream the server does not have: the player covers the window, says so in words, and leaves
// with Esc; a second play makes a new player in place of the first.
TEST_F(VideoPlayerWindowTest, FailedStreamSaysSoAndTheKeysLeave)
{
    f.server.setDefaultAnswer(ScriptedAnswer::withType("text/html", "<html>not here</html>", 404));
    shell.playVideo(f.server.url(QStringLiteral("/v/1-hd.mp4")), QStringLiteral("الحلقة 1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("videoPlayer") != nullptr; }));
    QPointer<QQuickItem> first = item("videoPlayer");
    EXPECT_EQ(first->width(), window->width());
    EXPECT_EQ(first->height(), window->height());
    EXPECT_FALSE(shell.settled()) << "the tour waits while the player opens";

    ASSERT_TRUE(QTest::qWaitFor([&] { return item("videoError")->isVisible(); }, 20000));
    EXPECT_TRUE(shell.settled());
    EXPECT_FALSE(item("videoSpinner")->isVisible());

    shell.playVideo(f.server.url(QStringLiteral("/v/2-hd.mp4")), QStringLiteral("الحلقة 2"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.isNull() && item("videoPlayer") != nullptr; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("videoError")->isVisible(); }, 20000));

    QTest::keyClick(window, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("videoPlayer") == nullptr; }));
    EXPECT_FALSE(shell.videoPlaying());
}

// The open player names itself to the shell (the desktop follows it from there) and leaves when
// asked from outside.
TEST_F(VideoPlayerWindowTest, ThePlayerIsKnownWhileOpenAndLeavesWhenAsked)
{
    f.server.setDefaultAnswer(ScriptedAnswer::withType("text/html", "<html>not here</html>", 404));
    EXPECT_EQ(shell.videoPlayer(), nullptr);
    shell.playVideo(f.server.url(QStringLiteral("/v/1-hd.mp4")), QStringLiteral("الحلقة 1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shell.videoPlayer() != nullptr; }));
    EXPECT_EQ(item("videoSurface")->property("player").value<MpvPlayer*>(), shell.videoPlayer());

    shell.requestVideoClose();
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("videoPlayer") == nullptr && shell.videoPlayer() == nullptr; }));
    EXPECT_FALSE(shell.videoPlaying());
}

} // namespace
