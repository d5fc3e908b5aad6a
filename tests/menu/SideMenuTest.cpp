/*
 * Checks the side menu's rows and what choosing one does, with a recording shell in place of a
 * real window. A test may write preferences or set the shell's state, then calls willAppear() or
 * selectRow() on the menu, and reads the outcome from the menu's own properties or from the
 * presentations, mails and alerts the shell recorded. Preferences reach the menu through the
 * fixture's context, so a test that changes one calls willAppear() again before it looks.
 */
#include "core/PreferenceKeys.h"
#include "menu/FrontScreens.h"
#include "menu/SideMenuScreen.h"
#include "support/ScreenFixture.h"
#include "ui/AppPalette.h"
#include "ui/JsonListModel.h"

#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

class SideMenuTest : public ::testing::Test {
protected:
    // Must stay declared before the menu, which is built from its context: members are constructed
    // in this order and destroyed in reverse.
    ScreenFixture f;
    SideMenuScreen menu { f.context };

    void setAlternativeLayout(bool on)
    {
        // The switch is stored as the string "1" or "0" inside the settings object, not as a bool
        // of its own.
        f.preferences.write(QString(PreferenceKeys::settingsDic),
            QJsonObject { { "showPurchaseButtonForRigserUserOnly", on ? "1" : "0" } });
    }
    QList<bool> hiddenRows() const
    {
        QList<bool> hidden;
        for (const QJsonValue& row : menu.rows()->array())
            hidden.append(row.toObject().value("hidden").toBool());
        return hidden;
    }
};

TEST_F(SideMenuTest, EveryFrontScreenHasOneRowAndRowSixIsContact)
{
    EXPECT_EQ(menu.menuItems(), (QStringList { "1", "2", "3", "4", "5", "6", "7", "8" }));
    QList<int> targets;
    for (int row = 0; row < 8; ++row)
        targets.append(SideMenuScreen::frontScreenOfRow(row));
    EXPECT_EQ(targets.at(6), -1);
    EXPECT_EQ(targets.at(0), 0) << "the first row is the home feed";
    // Sorted, the list shows that no front screen is missing or reached twice, whatever order the
    // rows have: -1 for the contact row, then 0 to 6 once each.
    QList<int> sorted = targets;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (QList<int> { -1, 0, 1, 2, 3, 4, 5, 6 }));
}

TEST_F(SideMenuTest, ChoosingAFrontScreenReplacesTheFrontWithAFreshCopyAndClosesTheDrawer)
{
    f.shell.openMenu(true);
    for (int row : { 4, 4 }) { // the same row twice: two separate screens
        menu.selectRow(row);
        const auto* shown = f.shell.lastPresentation();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->kind, RecordingShell::Presentation::Kind::ReplaceFront);
        EXPECT_EQ(
            shown->identifier, frontScreens().at(SideMenuScreen::frontScreenOfRow(row)).identifier);
        EXPECT_FALSE(shown->animated);
        EXPECT_FALSE(f.shell.menuOpen());
    }
    ASSERT_EQ(f.shell.presentations.size(), 2);
    EXPECT_NE(f.shell.presentations.at(0).screen, f.shell.presentations.at(1).screen);
}

TEST_F(SideMenuTest, RowFiveIsHiddenOnlyInTheAlternativeLayout)
{
    const QList<bool> none(8, false);
    menu.willAppear();
    EXPECT_EQ(hiddenRows(), none);

    setAlternativeLayout(true);
    menu.willAppear();
    QList<bool> five = none;
    five[5] = true;
    EXPECT_EQ(hiddenRows(), five);
    // The contact row is still the seventh entry.
    f.shell.mailAvailable = true;
    menu.selectRow(6);
    EXPECT_EQ(f.shell.mails.size(), 1);

    setAlternativeLayout(false);
    menu.willAppear();
    EXPECT_EQ(hiddenRows(), none);
}

TEST_F(SideMenuTest, ContactByMailOrTheAlertWithTheAddress)
{
    f.shell.openMenu(true);
    menu.selectRow(SideMenuScreen::kContactRow);
    ASSERT_EQ(f.shell.mails.size(), 1);
    EXPECT_EQ(f.shell.mails.at(0).recipients, QStringList { "support@tavlora.test" });
    EXPECT_TRUE(f.shell.mails.at(0).subject.isEmpty());
    EXPECT_TRUE(f.shell.mails.at(0).body.isEmpty());
    EXPECT_FALSE(f.shell.menuOpen());
    EXPECT_TRUE(f.shell.alerts.isEmpty());

    // Same row, now without mail: the mail count must stay at the 1 left by the first half, and an
    // alert takes its place.
    f.shell.mailAvailable = false;
    f.shell.openMenu(true);
    menu.selectRow(SideMenuScreen::kContactRow);
    ASSERT_NE(f.shell.pendingAlert(), nullptr);
    EXPECT_EQ(f.shell.pendingAlert()->title, "");
    EXPECT_EQ(f.shell.pendingAlert()->message, "يمكنك الاتصال بنا عن طريق هذا البريد support@tavlora.test");
    EXPECT_FALSE(f.shell.menuOpen());
    EXPECT_EQ(f.shell.mails.size(), 1);
    EXPECT_TRUE(f.shell.presentations.isEmpty());
}

TEST_F(SideMenuTest, PictureAndPaletteAreRefreshedOnEveryAppearance)
{
    menu.willAppear();
    menu.didAppear();
    EXPECT_EQ(menu.profilePicture(), AppPalette::userPicture());
    EXPECT_EQ(menu.background(), AppPalette::backgroundColor1());

    f.preferences.write(QString(PreferenceKeys::profilePicture), "http://127.0.0.1/p/me.png");
    f.preferences.write(QString(PreferenceKeys::enableDarkMode), false);
    menu.willAppear();
    menu.didAppear();
    EXPECT_EQ(menu.profilePicture(), QUrl("http://127.0.0.1/p/me.png"));
    EXPECT_EQ(menu.background(), AppPalette::lightText());

    // Only willAppear() follows this removal, so the picture must already be back to the default
    // by then, without didAppear().
    f.preferences.remove(QString(PreferenceKeys::profilePicture)); // signed out
    menu.willAppear();
    EXPECT_EQ(menu.profilePicture(), AppPalette::userPicture());
}

} // namespace
