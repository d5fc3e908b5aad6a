#include "app/startup/WindowReveal.h"
#include "ui/QmlShell.h"

#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// The window stays hidden while its first screen waits for an answer and shows once there is
// something to show: the answer (drawn in the same frame), a message for the user, or the end
// of the grace period.
class WindowRevealTest : public ::testing::Test {
protected:
    QQmlEngine engine;
    QmlShell shell { &engine };
    QQuickWindow window;
    QObject screen; // the owner of the progress overlay
};

TEST_F(WindowRevealTest, ShowsAfterTheFirstWaitEndsOnceTheAnswerIsApplied)
{
    WindowReveal reveal(&shell, 10s);
    reveal.attach(&window);
    shell.showProgress(&screen, Shell::Progress {});
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.isVisible()) << "still waiting for the answer";

    shell.hideProgress(&screen);
    EXPECT_FALSE(window.isVisible()) << "the answer is applied after the overlay goes, then drawn";
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isVisible(); }, 1000));
}

TEST_F(WindowRevealTest, ShowsAtOnceForAMessageOrAfterTheGracePeriod)
{
    {
        WindowReveal reveal(&shell, 10s);
        reveal.attach(&window);
        shell.alert(
            Shell::Alert { "لا يوجد اتصال بالانترنت", "", { Shell::Action { "موافق", {}, false, {} } }, {} });
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.isVisible(); }, 1000)) << "an alert";
    }
    QQuickWindow slow;
    WindowReveal reveal(&shell, 50ms);
    reveal.attach(&slow);
    shell.showProgress(&screen, Shell::Progress {});
    EXPECT_TRUE(QTest::qWaitFor([&] { return slow.isVisible(); }, 2000)) << "the answer is late";
    shell.hideProgress(&screen);
}

TEST_F(WindowRevealTest, AWaitThatEndsBeforeTheWindowIsAttachedShowsItOnAttaching)
{
    WindowReveal reveal(&shell, 10s);
    shell.showProgress(&screen, Shell::Progress {});
    shell.hideProgress(&screen);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.isVisible());
    reveal.attach(&window);
    EXPECT_TRUE(window.isVisible());
}

} // namespace
