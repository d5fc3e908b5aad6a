#include "ui/QmlShell.h"
#include "WindowFixture.h"
#include "menu/SideMenuScreen.h"
#include "ui/NavigationStack.h"
#include "platform/ImageLoader.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class QmlShellTest : public WindowFixture { };

TEST_F(QmlShellTest, AlertShowsItsFieldsAndItsButtonsAnswer)
{
    shell.replaceFront(f.factory.create("calendarView"));
    QStringList received;
    QString pressed;
    Shell::Alert alert { "رمز الأطفال", "أدخل الرمز", {}, {} };
    alert.fields.append(Shell::Field { "الرمز", "", true, true });
    alert.actions.append(Shell::Action {
        "إلغاء", Shell::Action::Style::Cancel, false, [&](const QStringList&) { pressed = "cancel"; } });
    alert.actions.append(
        Shell::Action { "موافق", Shell::Action::Style::Default, true, [&](const QStringList& texts) {
                           pressed = "ok";
                           received = texts;
                       } });
    shell.alert(alert);
    shell.alert(
        Shell::Alert { "الثاني", "", { Shell::Action { "موافق", {}, false, {} } }, {} }); // waits its turn

    ASSERT_TRUE(QTest::qWaitFor([&] { return item("alertAction1") && item("alertAction1")->isVisible(); }));
    QQuickItem* field = item("alertField0");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->property("echoMode").toInt(), 2) << "secure entry"; // TextInput.Password
    field->setProperty("text", "1234");
    QTest::qWait(50); // layout
    // Two actions sit side by side, right to left: the first action is on the right.
    EXPECT_GT(item("alertAction0")->mapToScene({}).x(), item("alertAction1")->mapToScene({}).x());
    click("alertAction1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pressed.isEmpty(); }));
    EXPECT_EQ(pressed, "ok");
    EXPECT_EQ(received, QStringList { "1234" });
    // The queued alert follows.
    EXPECT_EQ(shell.alertDialog()->title(), "الثاني");
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("alertAction0") && item("alertAction0")->isVisible(); }));
    click("alertAction0");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shell.alertDialog()->shown(); }));
}

TEST_F(QmlShellTest, PushAndBackRunTheLifeCycle)
{
    shell.replaceFront(f.factory.create("newsView"));
    ASSERT_TRUE(settle());
    QPointer<Screen> list = shell.front()->top();
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->onDisplay());
    EXPECT_TRUE(item("menuButton")->isVisible()) << "the root of the front stack has the menu button";

    shell.push(list, f.factory.create("newsDetails", { { "newsID", "7" }, { "newsTitle", "الخبر" } }), true);
    QPointer<Screen> details = shell.front()->top();
    ASSERT_TRUE(QTest::qWaitFor([&] { return details->onDisplay(); }));
    EXPECT_FALSE(list->onDisplay());
    EXPECT_TRUE(item("backButton")->isVisible());
    EXPECT_FALSE(item("menuButton")->isVisible());
    EXPECT_EQ(item("navigationTitle")->property("text"), "الخبر");

    click("backButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return details.isNull(); })) << "a popped screen is destroyed";
    EXPECT_TRUE(list->onDisplay());
    EXPECT_EQ(shell.front()->depth(), 1);

    // A change of window width reaches the screen on display as a rotation.
    window->setWidth(560);
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->width() == 560; })) << list->width();
}

// A screen that gives its place: the new one shows as a push shows it, the old one goes for
// good and back leads to the screen below both; the player's end card goes with a new video.
TEST_F(QmlShellTest, ReplacingTheTopScreenLeavesTheStackAsDeepAndDestroysTheOldOne)
{
    shell.replaceFront(f.factory.create("newsView"));
    ASSERT_TRUE(settle());
    QPointer<Screen> list = shell.front()->top();
    shell.push(list, f.factory.create("newsDetails", { { "newsID", "7" }, { "newsTitle", "الأول" } }), true);
    QPointer<Screen> first = shell.front()->top();
    ASSERT_TRUE(settle());

    shell.replace(first, f.factory.create("newsDetails", { { "newsID", "8" }, { "newsTitle", "الثاني" } }), true);
    QPointer<Screen> second = shell.front()->top();
    ASSERT_NE(second, first);
    ASSERT_TRUE(QTest::qWaitFor([&] { return second->onDisplay() && first.isNull(); }));
    ASSERT_TRUE(settle());
    EXPECT_EQ(shell.front()->depth(), 2);
    EXPECT_EQ(item("navigationTitle")->property("text"), "الثاني");
    EXPECT_TRUE(shell.front()->viewOf(second)->isVisible());
    EXPECT_EQ(shell.front()->viewOf(second)->x(), 0);

    click("backButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return second.isNull(); }));
    EXPECT_TRUE(list->onDisplay());
    EXPECT_EQ(shell.front()->depth(), 1);
}

// A transition started while another runs cuts it short: the views end where the stack says,
// and every screen gets its life-cycle calls once.
TEST_F(QmlShellTest, TransitionsStartedBeforeTheLastEndedLeaveTheStackShown)
{
    shell.replaceFront(f.factory.create("newsView"));
    ASSERT_TRUE(settle());
    QPointer<Screen> list = shell.front()->top();
    shell.push(list, f.factory.create("newsDetails", { { "newsID", "7" } }), true);
    QPointer<Screen> first = shell.front()->top();
    shell.push(first, f.factory.create("newsDetails", { { "newsID", "8" } }), true);
    QPointer<Screen> second = shell.front()->top();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(second->onDisplay());
    EXPECT_FALSE(first->onDisplay());
    EXPECT_FALSE(shell.front()->viewOf(first)->isVisible()) << "the covered view is hidden";
    EXPECT_EQ(shell.front()->viewOf(second)->x(), 0);

    shell.pop(second, true);
    shell.pop(first, true);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(QTest::qWaitFor([&] { return first.isNull() && second.isNull(); }));
    EXPECT_TRUE(list->onDisplay());
    QQuickItem* view = shell.front()->viewOf(list);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->x(), 0);
    EXPECT_EQ(view->width(), window->width());
}

// The window's width reaches every screen as it is shown: pushed after a resize, uncovered by a
// pop or by the end of a modal presentation after the width changed beneath it.
TEST_F(QmlShellTest, ScreensShownOrUncoveredLaterGetTheCurrentWidth)
{
    // The window reports a new width once the platform has resized it.
    const auto resize = [&](int width) {
        QSignalSpy resized(window, &QWindow::widthChanged);
        window->setWidth(width);
        return QTest::qWaitFor([&] { return !resized.isEmpty(); });
    };
    ASSERT_TRUE(resize(700));
    shell.replaceFront(f.factory.create("newsView"));
    ASSERT_TRUE(settle());
    QPointer<Screen> list = shell.front()->top();
    EXPECT_EQ(list->width(), 700) << "a root made while the window is already wide";

    shell.push(list, f.factory.create("newsDetails", { { "newsID", "7" } }), false);
    ASSERT_TRUE(settle());
    QPointer<Screen> details = shell.front()->top();
    EXPECT_EQ(details->width(), 700) << "a pushed screen";

    ASSERT_TRUE(resize(900));
    EXPECT_EQ(details->width(), 900) << "the screen on display follows at once";
    EXPECT_EQ(list->width(), 700) << "a covered screen waits until it is shown";
    shell.pop(details, false);
    ASSERT_TRUE(settle());
    EXPECT_EQ(list->width(), 900) << "uncovered by a pop";

    shell.presentModal(list, f.factory.create("LoginView"), true, false);
    auto* modal = shell.modals().value(0).value<NavigationStack*>();
    ASSERT_TRUE(modal);
    QPointer<Screen> login = modal->top();
    EXPECT_EQ(login->width(), 900) << "a modal presentation";
    ASSERT_TRUE(resize(560));
    EXPECT_EQ(login->width(), 560);
    shell.dismissModal(login, false);
    EXPECT_EQ(list->width(), 560) << "uncovered by the end of a modal presentation";
}

// On a wide window a sheet is a popover under its anchor, without its cancel button; a tap
// outside cancels it.
TEST_F(QmlShellTest, SheetIsAPopoverOnWideWindows)
{
    window->resize(900, 700);
    shell.replaceFront(f.factory.create("favoritesView"));
    ASSERT_TRUE(settle());
    QString pressed;
    Shell::Sheet sheet;
    sheet.actions = { Shell::Action { "إلغاء", Shell::Action::Style::Cancel, false,
                          [&](const QStringList&) { pressed = "cancel"; } },
        Shell::Action { "المفضلة", {}, false, [&](const QStringList&) { pressed = "favourites"; } } };
    sheet.anchor = Shell::Anchor { QPointF(0, 0), Shell::Anchor::Arrow::Up };
    shell.actionSheet(shell.front()->top(), sheet);

    ASSERT_TRUE(QTest::qWaitFor([&] { return item("sheetAction1") && item("sheetAction1")->isVisible(); }));
    QTest::qWait(50);
    EXPECT_FALSE(item("sheetCancel")->isVisible());
    const QPointF anchor = shell.front()->viewOf(shell.front()->top())->mapToScene({});
    const QPointF action = item("sheetAction1")->mapToScene({});
    EXPECT_GT(action.y(), anchor.y()) << "under the anchor";
    EXPECT_LT(action.y(), anchor.y() + 120);
    EXPECT_LT(action.x(), 400) << "near the anchor, not centred at the bottom";

    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(850, 650));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pressed.isEmpty(); }));
    EXPECT_EQ(pressed, "cancel");
    EXPECT_FALSE(shell.sheetDialog()->shown());
}

TEST_F(QmlShellTest, MenuButtonOpensTheDrawerAndTheOverlayBlocksIt)
{
    shell.replaceFront(f.factory.create("newsView"));
    ASSERT_TRUE(settle());

    QObject overlayOwner;
    shell.showProgress(&overlayOwner, Shell::Progress {});
    QTest::qWait(50);
    click("menuButton");
    QTest::qWait(300);
    EXPECT_FALSE(shell.menuOpen()) << "the overlay takes every touch";
    shell.hideProgress(&overlayOwner);
    QTest::qWait(50);

    click("menuButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->onDisplay(); }));
    EXPECT_TRUE(shell.menuOpen());
    // The drawer comes from the right.
    QQuickItem* sideMenu = item("sideMenu");
    ASSERT_TRUE(sideMenu);
    EXPECT_NEAR(sideMenu->mapToScene({}).x() + sideMenu->width(), window->width(), 1.0);

    click("menuRow8"); // settings
    ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->onDisplay(); }));
    EXPECT_EQ(shell.front()->top()->identifier(), "settingsView");
}

// Banners stack, newest on top, each with its own time and its own dismissal: a short message
// shown while a long one is up is not lost behind it, and a new one does not replace an old one.
TEST_F(QmlShellTest, BannersStackNewestOnTopAndGoOneByOne)
{
    shell.banner(Shell::Banner { "رسالة اليوم", "الأولى", Shell::Banner::Style::Warning, 30 });
    shell.banner(Shell::Banner { "تنبيه", "الثانية", Shell::Banner::Style::Warning, 1200 });
    shell.banner(Shell::Banner { "", "قصيرة", Shell::Banner::Style::Error, 0.3 });
    EXPECT_EQ(shell.bannerTexts(), (QStringList { "قصيرة", "الثانية", "الأولى" }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("cardBanner1") && item("cardBanner2"); }));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return item("cardBanner2")->mapToScene({}).y() + item("cardBanner2")->height()
            <= item("cardBanner1")->mapToScene({}).y();
    })) << "the newer one is on top, above the older";

    // The short one goes on its own time; the others stay.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shell.bannerTexts().size() == 2; }, 2000));
    EXPECT_EQ(shell.bannerTexts(), (QStringList { "الثانية", "الأولى" }));
    // A tap dismisses the card tapped, and only that one.
    QTest::qWait(300);
    click("cardBanner1");
    EXPECT_TRUE(QTest::qWaitFor([&] { return shell.bannerTexts() == QStringList { "الثانية" }; }));
}

TEST_F(QmlShellTest, ModalPresentationCoversAndUncoversTheFront)
{
    shell.replaceFront(f.factory.create("settingsView"));
    ASSERT_TRUE(settle());
    QPointer<Screen> settings = shell.front()->top();
    shell.presentModal(settings, f.factory.create("LoginView"), true, true);
    ASSERT_EQ(shell.modals().size(), 1);
    auto* modal = shell.modals().first().value<NavigationStack*>();
    QPointer<Screen> login = modal->top();
    ASSERT_TRUE(QTest::qWaitFor([&] { return login->onDisplay(); }));
    EXPECT_FALSE(settings->onDisplay());

    shell.dismissModal(login, true);
    EXPECT_TRUE(settings->onDisplay()) << "the settings screen is shown again";
    EXPECT_TRUE(QTest::qWaitFor([&] { return login.isNull(); }));
}

} // namespace
