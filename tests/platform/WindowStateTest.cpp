#include "platform/WindowState.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The main window's size, place and maximised state across starts: each start is a new window
// with a new state read from the same file.
class WindowStateTest : public ::testing::Test {
protected:
    [[nodiscard]] std::unique_ptr<QWindow> start(QSize designed = { 420, 800 }) const
    {
        auto window = std::make_unique<QWindow>();
        window->resize(designed);
        WindowState::attach(window.get(), file);
        return window;
    }
    // A run ends: the window goes, its state is written.
    static void quit(std::unique_ptr<QWindow>& window) { window.reset(); }

    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("window.json"));
    QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
};

TEST_F(WindowStateTest, SizePlaceAndMaximisedComeBackAtTheNextStart)
{
    auto first = start();
    // The first start fits the screen (the offscreen one is 800 x 600): as wide as designed, at
    // most nine tenths as high, centred.
    EXPECT_EQ(first->width(), 420);
    EXPECT_EQ(first->height(), int(screen.height() * 0.9));
    EXPECT_EQ(first->geometry().center(), screen.center());
    EXPECT_TRUE(screen.contains(first->geometry()));

    const QRect moved(screen.x() + 30, screen.y() + 40, 500, 450);
    first->setGeometry(moved);
    first->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(first.get()));
    quit(first);
    ASSERT_TRUE(QFile::exists(file)) << "kept apart from the preferences, in its own file";

    auto second = start();
    EXPECT_EQ(second->geometry(), moved);
    EXPECT_FALSE(second->windowStates().testFlag(Qt::WindowMaximized));
    second->show();
    second->showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return second->windowStates().testFlag(Qt::WindowMaximized); }));
    quit(second);

    auto third = start();
    EXPECT_TRUE(third->windowStates().testFlag(Qt::WindowMaximized));
    ASSERT_EQ(WindowState::read(file), (WindowState::Saved { moved, true }))
        << "the maximised window keeps the size it returns to";
    // Shown as the application shows it (QWindow::show would make it normal again).
    third->setVisible(true);
    EXPECT_TRUE(third->windowStates().testFlag(Qt::WindowMaximized));
    third->showNormal();
    ASSERT_TRUE(QTest::qWaitFor([&] { return third->windowStates() == Qt::WindowNoState; }));
    const QRect resized(screen.x() + 10, screen.y() + 10, 440, 500);
    third->setGeometry(resized);
    // Written soon after a change, not only at the end: a killed client keeps it.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return WindowState::read(file) == (WindowState::Saved { resized, false });
    }));
}

TEST_F(WindowStateTest, AnUnusableFileStartsAtTheFirstSize)
{
    for (const QByteArray& content :
        { QByteArray("not json"), QByteArray("{\"x\":1,\"y\":2,\"width\":0,\"height\":5}"),
            QByteArray("{\"x\":\"1\",\"y\":2,\"width\":300,\"height\":300}"), QByteArray("[]") }) {
        SCOPED_TRACE(content.toStdString());
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(content);
        out.close();
        auto window = start();
        EXPECT_EQ(window->size(), QSize(420, int(screen.height() * 0.9)));
    }
}

TEST(WindowPlacementTest, ASavedWindowIsKeptWhereEnoughOfItShows)
{
    const QRect left(0, 0, 1920, 1040);
    const QRect right(1920, 0, 1280, 984);
    struct Case {
        const char* what;
        QRect saved;
        QList<QRect> screens;
        QRect expected;
    };
    const Case cases[] {
        { "inside a screen: unchanged", { 100, 100, 420, 800 }, { left }, { 100, 100, 420, 800 } },
        { "on the second screen: unchanged", { 2000, 50, 420, 800 }, { left, right },
            { 2000, 50, 420, 800 } },
        { "partly off the edge, its title bar in sight: unchanged", { 1700, -20, 420, 800 }, { left },
            { 1700, -20, 420, 800 } },
        { "on a screen that is gone: centred on the one left", { 2000, 50, 420, 800 }, { left },
            { 750, 120, 420, 800 } },
        { "taller than the screen now: shrunk and centred", { 1950, 0, 420, 1200 }, { left, right },
            { 2350, 49, 420, 885 } },
        { "no screen known: unchanged", { 5, 5, 10, 10 }, {}, { 5, 5, 10, 10 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowState::keptOnScreen(c.saved, c.screens), c.expected) << c.what;

    // A first start on a small screen: the designed size where it fits, nine tenths where not.
    EXPECT_EQ(WindowState::firstPlacement({ 420, 800 }, { 0, 0, 1366, 728 }), QRect(473, 36, 420, 655));
    EXPECT_EQ(WindowState::firstPlacement({ 420, 800 }, { 0, 0, 1920, 1040 }), QRect(750, 120, 420, 800));
}

} // namespace
