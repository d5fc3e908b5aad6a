#include "WindowFixture.h"

#include "app/ui/NavigationStack.h"
#include "app/ui/Palette.h"
#include "app/ui/ShellDialog.h"
#include "settings/SettingsTableViewController.h"

#include <QQuickItem>
#include <QTest>

namespace {

// The settings screen in the real window: read from the right, and switches that show what the
// store says.
class SettingsViewTest : public WindowFixture {
protected:
    SettingsTableViewController* showSettings()
    {
        shell.replaceFront(f.factory.create(QStringLiteral("settingsView")));
        EXPECT_TRUE(settle());
        EXPECT_TRUE(QTest::qWaitFor([&] {
            QQuickItem* view = item(QStringLiteral("settingsView"));
            return view && view->mapToScene({}).x() == 0;
        })) << "the screen slides in";
        // The drawer (loaded just after the first frame) watches every press once it is there.
        EXPECT_TRUE(QTest::qWaitFor([&] { return findInWindow(window, QStringLiteral("sideDrawer")) != nullptr; }));
        QTest::qWait(100);
        return qobject_cast<SettingsTableViewController*>(shell.front()->top());
    }
};

TEST_F(SettingsViewTest, TheHeaderAndTheRowsReadFromTheRightWithSwitchesAtTheLeft)
{
    f.preferences.apply({ { "username", "سلمى" }, { "email", "salma@example.test" }, { "Login", "YES" } });
    ASSERT_TRUE(showSettings());
    const double right = window->width();

    QQuickItem* picture = item("userImage");
    ASSERT_TRUE(picture);
    const double pictureLeft = picture->mapToScene({}).x();
    EXPECT_NEAR(pictureLeft + picture->width(), right - 16, 1) << "the picture at the right";
    const QRectF name = drawnText(item("lblUsername"));
    EXPECT_NEAR(name.right(), pictureLeft - 14, 2) << "the name beside it";

    EXPECT_NEAR(drawnText(item("optionsSectionHeader")).right(), right - 16, 2) << "headers end at the right edge";
    const QRectF label = drawnText(item("optionRow0Label"));
    EXPECT_NEAR(label.right(), right - 16, 2);
    QQuickItem* toggle = item("darkModeSwitch");
    ASSERT_TRUE(toggle);
    EXPECT_NEAR(toggle->mapToScene({}).x(), 16, 1) << "the switch at the left";
    EXPECT_LT(toggle->mapToScene({}).x() + toggle->width(), label.left());
}

TEST_F(SettingsViewTest, TheDarkModeSwitchRepaintsAtOnceAndARefusedCodeLeavesTheSwitch)
{
    SettingsTableViewController* screen = showSettings();
    ASSERT_TRUE(screen);
    QQuickItem* view = item("settingsView");
    ASSERT_TRUE(view);
    EXPECT_EQ(view->property("color").value<QColor>(), Palette::backgroundColor1());

    click("darkModeSwitch");
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.preferences.lightPalette(); }));
    EXPECT_EQ(view->property("color").value<QColor>(), QColor(0xef, 0xef, 0xf4));
    EXPECT_FALSE(item("darkModeSwitch")->property("checked").toBool());

    // The children switch follows the finger, then goes back when the code alert is cancelled.
    // (Its row is below the fold: the table is scrolled to it first.)
    item("settingsTable")->setProperty("contentY", 240);
    QTest::qWait(50);
    click("childSwitch");
    EXPECT_TRUE(item("childSwitch")->property("checked").toBool());
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QQuickItem* cancel = item("alertAction1");
        return cancel && cancel->isVisible() && shell.alertDialog()->shown();
    }));
    EXPECT_EQ(shell.alertDialog()->title(), "انشاء رمز سري");
    QTest::qWait(300); // the dialog's entrance
    click("alertAction1");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !item("childSwitch")->property("checked").toBool(); }));
    EXPECT_FALSE(f.preferences.childrenMode());
}

} // namespace
