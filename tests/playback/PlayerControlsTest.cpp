/*
 * Loads the player's control bar from QML into a real window, ties it to a headless engine playing
 * a generated film, and compares what the bar shows with what the player reports. The fixture's
 * helpers read the texts and the knob's place from the live items, while the test drives the
 * player directly and the timeline through mouse events. Player and bar settle asynchronously, so
 * state changes are waited for before anything is compared.
 */
#include "platform/MpvPlayer.h"
#include "ui/PlayTime.h"
#include "ui/QmlShell.h"

#include "QmlWarnings.h"
#include "TestFilms.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

class PlayerControlsTest : public ::testing::Test {
protected:
    // Runs once before any fixture object exists, so the engine and window members are constructed
    // after this setup.
    static void SetUpTestSuite() { QmlShell::setUpQuick(); }
    void SetUp() override
    {
        film = dir.filePath(QStringLiteral("twenty-seconds.mp4"));
        ASSERT_TRUE(testFilms::make(film, { 20 }));
        ASSERT_TRUE(player.handle());
        QQmlComponent component(&engine, QUrl("qrc:/qt-project.org/imports/Tavlora/Ui/PlayerControls.qml"));
        // The player is handed over as an initial property, so the bindings have it from their
        // first evaluation. A failed load leaves the pointer null, and the assertion below prints
        // the component's errors.
        bar.reset(qobject_cast<QQuickItem*>(
            component.createWithInitialProperties({ { "player", QVariant::fromValue(&player) } })));
        ASSERT_TRUE(bar) << component.errorString().toStdString();
        window.resize(640, 140);
        // This sets only the visual parent; the unique_ptr still owns the bar.
        bar->setParentItem(window.contentItem());
        bar->setWidth(640);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void TearDown() override
    {
        // The bar goes first, so warnings raised while it is torn down are counted too.
        bar.reset();
        EXPECT_EQ(warnings.take(), QStringList());
    }
    [[nodiscard]] QQuickItem* item(const char* name) const
    {
        return bar->findChild<QQuickItem*>(QString::fromLatin1(name));
    }
    [[nodiscard]] QString elapsed() const { return item("videoElapsed")->property("text").toString(); }
    [[nodiscard]] QString total() const { return item("videoTotal")->property("text").toString(); }
    // How far along the timeline its knob is drawn, 0 to 1.
    [[nodiscard]] double knob() const
    {
        QQuickItem* timeline = item("videoTimeline");
        const auto* handle = timeline->property("handle").value<QQuickItem*>();
        const double left = timeline->property("leftPadding").toDouble();
        // The handle's x is its left edge, so its travel is shorter than the track by its own
        // width. With padding 10, available width 600 and a handle 20 wide, x = 300 gives 290 /
        // 580 = 0.5.
        const double travel = timeline->property("availableWidth").toDouble() - handle->width();
        return (handle->x() - left) / travel;
    }

    QmlWarnings warnings;
    QTemporaryDir dir;
    QString film;
    QQmlEngine engine;
    QQuickWindow window;
    MpvPlayer player { MpvPlayer::Output::Headless };
    std::unique_ptr<QQuickItem> bar;
};

// The knob and the elapsed time tell the same place: while it plays, where a drag holds it, and
// at the end (where a picture's engine stops on the last frame, short of the duration).
TEST_F(PlayerControlsTest, TheKnobAndTheElapsedTimeTellTheSamePlace)
{
    player.load(QUrl::fromLocalFile(film));
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.position() > 2; }, 10000));
    player.setPaused(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.paused(); }));
    QTest::qWait(100);
    EXPECT_EQ(total(), QStringLiteral("0:20"));
    EXPECT_EQ(elapsed(), PlayTime::text(player.position()));
    EXPECT_NEAR(knob(), player.position() / 20, 0.01);

    QQuickItem* timeline = item("videoTimeline");
    // Shares here are of the whole available width, without the handle's width taken off as in
    // knob(), so the value reached can differ slightly from the share.
    const auto along = [&](double share) {
        const double left = timeline->property("leftPadding").toDouble();
        const double width = timeline->property("availableWidth").toDouble();
        return timeline->mapToScene(QPointF(left + share * width, timeline->height() / 2)).toPoint();
    };
    QTest::mousePress(&window, Qt::LeftButton, {}, along(0.75));
    QTest::mouseMove(&window, along(0.8), 20);
    // Read while the button is still down: 0.8 of 20 s is 16 s, and the release must then seek to
    // this value.
    const double held = item("videoTimeline")->property("value").toDouble();
    EXPECT_NEAR(held, 16, 0.5);
    EXPECT_EQ(elapsed(), PlayTime::text(held));
    QTest::mouseRelease(&window, Qt::LeftButton, {}, along(0.8), 20);
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::abs(player.position() - held) < 0.5; }));

    // Leaves about a second to play before the end.
    player.seek(19);
    player.setPaused(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.ended(); }, 10000));
    QTest::qWait(100);
    EXPECT_EQ(elapsed(), total());
    // 0.001 of 20 s is 0.02 s, so a knob left at an earlier last frame would fail.
    EXPECT_NEAR(knob(), 1, 0.001);
}

} // namespace
