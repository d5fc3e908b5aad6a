/*
 * Operates the settings screen by its own methods and compares what it shows with what is stored.
 * A test prepares the stores, opens the screen, turns a switch or taps a row, answers the alert or
 * sheet that the recording shell holds, and then reads both sides again. The state is spread over
 * the preferences, the library, the watch state and the desktop settings, and several tests check
 * that an action leaves its neighbours alone. The moment of opening matters: dark mode is read
 * when the screen loads, the other option switches when it appears, while the account header
 * follows the preferences as they change.
 */
#include "LibraryFiles.h"
#include "ScreenFixture.h"

#include "core/PreferenceKeys.h"
#include "settings/ChildrenCode.h"
#include "settings/SettingsScreen.h"
#include "ui/AppPalette.h"

#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using Settings = SettingsScreen;

class SettingsScreenTest : public ::testing::Test {
protected:
    // Creates the screen and makes it appear, as two steps: the second is when most option
    // switches are read, so stored values meant for them have to be written before this call. The
    // caller owns the screen. A null screen is reported and returned, because ASSERT_* cannot be
    // used in a function with a result.
    std::unique_ptr<Settings> open()
    {
        auto screen = h.create<Settings>(QStringLiteral("settingsView"));
        EXPECT_TRUE(screen);
        if (screen)
            ScreenFixture::show(*screen);
        return screen;
    }
    // Writes the whole session in one `apply`. With `withAccountId` false the `userid` is left
    // out, which gives a store that says "YES" under Login and yet names no account.
    void signIn(bool withAccountId = true)
    {
        // The picture's address is on the loopback interface, so trying to load it reaches nothing
        // outside this machine.
        std::vector<Preferences::Change> session {
            { "username", "سلمى" },
            { "password", "secret" },
            { "email", "salma@example.test" },
            { "profilePicture", "http://127.0.0.1:1/p/salma.png" },
            { "lastBackupTime", "3 ايام" },
            { "uniqid", "abc" },
            { "Login", "YES" },
        };
        // The id is stored as a number here, not as text.
        if (withAccountId)
            session.push_back({ "userid", 12 });
        h.preferences.apply(session);
    }
    ScreenFixture h;
};

// ---- Switches ---------------------------------------------------------------------------------

// Each switch, from a fresh store: its first state, what turning it over writes, and what the rest
// of the client reads from the store afterwards.
TEST_F(SettingsScreenTest, EachSwitchStartsAsOnAFreshInstallAndWritesItsFlag)
{
    struct Case {
        // Indexes both `switchRow` and the list of switch states.
        int row;
        const char* key;
        // What the switch shows while its key is missing from the store.
        bool freshState;
        // The stored value once the switch is turned over from its fresh state.
        QJsonValue afterFlip;
        // Has to be true after the flip and false again once the switch is turned back.
        std::function<bool(const Preferences&)> effect; // the reader's view after the flip
    };
    // Four of the keys store the switch's new state. `hideImage` does not: turned on, it stores
    // false, and `hidesImages()` is then true.
    const std::vector<Case> cases {
        { Settings::DarkModeRow, "enableDarkMode", true, QJsonValue(false),
            [](const Preferences& p) { return p.lightPalette(); } },
        { Settings::SeenRow, "enableSeen", true, QJsonValue(false),
            [](const Preferences& p) { return !p.recordsSeen(); } },
        { Settings::CommentsRow, "enableComments", false, QJsonValue(true),
            [](const Preferences& p) { return p.loadsComments(); } },
        { Settings::SlideRow, "enableSlide", true, QJsonValue(false),
            [](const Preferences& p) { return !p.slideGestureEnabled(); } },
        { Settings::HideImageRow, "hideImage", false, QJsonValue(false),
            [](const Preferences& p) { return p.hidesImages(); } },
    };
    // One screen serves all the cases; each of them turns its switch back, so the next starts from
    // an untouched store.
    auto screen = open();
    ASSERT_TRUE(screen);
    EXPECT_FALSE(screen->childSwitch());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(screen->optionSwitchStates().at(c.row), c.freshState);
        // No key yet, so the state just checked is a default and not a stored value.
        EXPECT_FALSE(h.preferences.isSet(c.key));

        screen->switchRow(c.row, !c.freshState);
        EXPECT_EQ(screen->optionSwitchStates().at(c.row), !c.freshState);
        ASSERT_TRUE(h.preferences.isSet(c.key));
        EXPECT_EQ(h.preferences.read(c.key), c.afterFlip);
        EXPECT_TRUE(c.effect(h.preferences));
        // Written to disk at once: a new store on the same file reads it.
        EXPECT_EQ(Preferences(h.preferences.filePath()).read(c.key), c.afterFlip);

        // Turning a switch back removes the key instead of storing the opposite value:
        // `enableSeen` goes from missing to false and to missing again.
        screen->switchRow(c.row, c.freshState);
        EXPECT_FALSE(h.preferences.isSet(c.key));
        EXPECT_FALSE(c.effect(h.preferences));
        EXPECT_EQ(screen->optionSwitchStates().at(c.row), c.freshState);
    }
    // None of the switches may raise an alert or open anything.
    EXPECT_TRUE(h.shell.log.isEmpty()) << h.shell.log.join('\n').toStdString();
}

TEST_F(SettingsScreenTest, SwitchesShowTheStoreAtEveryAppearanceAndDarkModeOnlyAtLoad)
{
    auto screen = open();
    // Written behind the screen's back, each value the opposite of its default. `hideImage` and
    // `enableChildrenMode` mean "on" when they are stored as false.
    h.preferences.apply({ { "enableSeen", false }, { "enableComments", true }, { "enableSlide", false },
        { "enableChildrenMode", false }, { "hideImage", false }, { "enableDarkMode", false } });
    // Still the fresh states: on for entries 0, 1 and 5. Entries 3, 4 and 8 belong to rows without
    // a switch and are false throughout.
    EXPECT_EQ(screen->optionSwitchStates(),
        (QList<bool> { true, true, false, false, false, true, false, false, false }))
        << "nothing read while on display";

    // The same screen disappears and appears again; it is not loaded a second time.
    ScreenFixture::hide(*screen);
    ScreenFixture::show(*screen);
    // Entry 1 went off, 2 on, 5 off, and 6 and 7 on, each as the store says. Entry 0 is still on
    // although `enableDarkMode` is now false.
    EXPECT_EQ(screen->optionSwitchStates(),
        (QList<bool> { true, false, true, false, false, false, true, true, false }))
        << "the five switches follow the store; dark mode was read when the screen loaded";

    // A second screen loads after the write, so its dark mode switch starts off.
    auto fresh = open();
    EXPECT_FALSE(fresh->darkModeSwitch());
}

TEST_F(SettingsScreenTest, DarkModeRepaintsThisAndEveryOtherScreenAtOnce)
{
    auto screen = open();
    // Created but never shown: a screen that is not on display has to repaint as well.
    auto other = h.create(QStringLiteral("calendarView"));
    QSignalSpy otherRepaints(other->palette(), &AppPalette::changed);
    QSignalSpy tableRepaints(screen.get(), &Settings::tableChanged);

    // False means dark mode off, that is, the light palette.
    screen->darkModeAction(false);
    EXPECT_TRUE(screen->palette()->light());
    EXPECT_EQ(screen->tableBackground(), QColor(0xef, 0xef, 0xf4));
    // Exactly one signal for one turn of the switch, so the table is not rebuilt twice.
    EXPECT_EQ(tableRepaints.size(), 1);
    EXPECT_TRUE(other->palette()->light());
    EXPECT_EQ(otherRepaints.size(), 1);

    // Back to dark: the table and the other screen's background take the same palette colour,
    // where the light table has a grey of its own.
    screen->darkModeAction(true);
    EXPECT_EQ(screen->tableBackground(), AppPalette::backgroundColor1());
    EXPECT_EQ(other->palette()->background(), AppPalette::backgroundColor1());
}

TEST_F(SettingsScreenTest, TheSlideSwitchAttachesAndDetachesTheDrawerGestureAtOnce)
{
    // A fresh store has the gesture on. The calls below change it while the screen stays on
    // display, with no hiding and showing in between.
    auto screen = open();
    ASSERT_TRUE(screen->panGestureEnabled());
    screen->enableSlide(false);
    EXPECT_FALSE(screen->panGestureEnabled());
    screen->enableSlide(true);
    EXPECT_TRUE(screen->panGestureEnabled());
}

// ---- Children mode ----------------------------------------------------------------------------

struct ChildrenCase {
    // Becomes the last part of the test's name, so GoogleTest needs it unique and made of letters,
    // digits and underscores.
    const char* name;
    std::optional<QString> storedCode; // a sealed code is made from "sealed:<code>"
    bool modeOn; // children mode before the tap
    QString press; // "موافق" or "إلغاء"
    // One entry for each field of the alert: two when a code is being created, one when a stored
    // code is asked for.
    QStringList typed;
    // Expected of the store and of the switch alike.
    bool modeAfter;
    QString message; // the alert after the code, empty when none
};

// Each case runs in a fixture of its own, so no code or mode is carried from one to the next.
class ChildrenModeTest : public SettingsScreenTest, public ::testing::WithParamInterface<ChildrenCase> { };

TEST_P(ChildrenModeTest, TheCodeDecides)
{
    const ChildrenCase& c = GetParam();
    if (c.storedCode) {
        const QString code = *c.storedCode;
        // `mid(7)` drops the seven characters of "sealed:", so "sealed:2468" stores the seal of
        // "2468" and "sealed:" alone the seal of an empty code. A value without the prefix, such
        // as "1357", is stored in clear as it stands.
        h.preferences.write(
            "ChildrenPassword", code.startsWith("sealed:") ? childrenCode::seal(code.mid(7)) : code);
    }
    // Set before the screen opens, because the children switch is read when the screen appears.
    h.preferences.setFlag("enableChildrenMode", c.modeOn);
    auto screen = open();
    ASSERT_EQ(screen->childSwitch(), c.modeOn);

    // Asks for the opposite of the stored mode, so one test body covers switching on and switching
    // off.
    screen->enableChildernMode(!c.modeOn);
    EXPECT_EQ(screen->childSwitch(), !c.modeOn) << "the switch follows the finger while the code is asked";
    ASSERT_TRUE(h.shell.pendingAlert());
    const Shell::Alert asked = *h.shell.pendingAlert();
    // The question depends on whether a code is stored, not on the direction of the switch. An
    // empty code that was sealed counts as stored and gets the single field.
    if (c.storedCode) {
        EXPECT_EQ(asked.title, "الرمز السري");
        EXPECT_EQ(asked.message, "يرجى ادخال الرمز السري الخاص بوضع مشاهدة الاطفال.");
        ASSERT_EQ(asked.fields.size(), 1);
    } else {
        EXPECT_EQ(asked.title, "انشاء رمز سري");
        EXPECT_EQ(asked.message, "الرمز السري يستخدم في تفعيل والغاء تفعيل وضع مشاهدة الاطفال.");
        ASSERT_EQ(asked.fields.size(), 2);
        EXPECT_EQ(asked.fields.at(1).placeholder, "اعادة الرمز السري");
    }
    EXPECT_EQ(asked.fields.at(0).placeholder, "الرمز السري");
    EXPECT_TRUE(asked.fields.at(0).secure);
    // The agreeing button comes first here; the alerts of the clearing actions put the cancelling
    // one first.
    ASSERT_EQ(asked.actions.size(), 2);
    EXPECT_EQ(asked.actions.at(0).title, "موافق");
    EXPECT_TRUE(asked.actions.at(0).preferred);
    EXPECT_EQ(asked.actions.at(1).title, "إلغاء");

    ASSERT_TRUE(h.shell.press(c.press, c.typed));
    // The store and the switch have to agree again after the answer. On a cancelled or refused
    // code the switch, which had already moved, goes back: in WrongCode it is turned off, "2467"
    // is refused and it ends on.
    EXPECT_EQ(h.preferences.childrenMode(), c.modeAfter);
    EXPECT_EQ(screen->childSwitch(), c.modeAfter);
    // `cmode()` gives the same mode as text, "1" or "0".
    EXPECT_EQ(h.preferences.cmode(), c.modeAfter ? "1" : "0");
    if (!c.storedCode) {
        EXPECT_EQ(h.preferences.isSet("ChildrenPassword"), c.modeAfter) << "a code is kept only once agreed";
    }
    // A refusal is a second alert with a message and no title. After success or a cancel nothing
    // may be left pending.
    if (c.message.isEmpty()) {
        EXPECT_FALSE(h.shell.hasPending());
    } else {
        ASSERT_TRUE(h.shell.pendingAlert());
        EXPECT_EQ(h.shell.pendingAlert()->title, QString());
        EXPECT_EQ(h.shell.pendingAlert()->message, c.message);
    }
}

// Shown when the two entries for a new code differ; `kWrong` is for an entry that does not match a
// stored code.
const QString kDiffer = QStringLiteral("الرمز السري الاول غير مطابق للرمز السري الثاني !");
const QString kWrong = QStringLiteral("الرمز السري غير صحيح!");

// FirstTimeEmpty shows that two empty entries are equal and make a valid code, which
// EmptyCodeSwitchesOff then uses. The wrong entries are near misses: "2467" differs from "2468" in
// the last digit, and "13570" begins with the clear code "1357", so a comparison by prefix would
// let it through.
INSTANTIATE_TEST_SUITE_P(Codes, ChildrenModeTest,
    ::testing::Values(
        // First time: the code typed twice.
        ChildrenCase { "FirstTimeEqual", std::nullopt, false, "موافق", { "2468", "2468" }, true, {} },
        ChildrenCase {
            "FirstTimeDifferent", std::nullopt, false, "موافق", { "2468", "2469" }, false, kDiffer },
        ChildrenCase { "FirstTimeEmpty", std::nullopt, false, "موافق", { "", "" }, true, {} },
        ChildrenCase { "FirstTimeCancelled", std::nullopt, false, "إلغاء", { "2468", "2468" }, false, {} },
        // A code stored: typed once, toggling either way.
        ChildrenCase { "SwitchOn", "sealed:2468", false, "موافق", { "2468" }, true, {} },
        ChildrenCase { "SwitchOff", "sealed:2468", true, "موافق", { "2468" }, false, {} },
        ChildrenCase { "EmptyCodeSwitchesOff", "sealed:", true, "موافق", { "" }, false, {} },
        ChildrenCase { "WrongCode", "sealed:2468", true, "موافق", { "2467" }, true, kWrong },
        ChildrenCase { "EmptyIsNotTheCode", "sealed:2468", false, "موافق", { "" }, false, kWrong },
        ChildrenCase { "Cancelled", "sealed:2468", true, "إلغاء", { "2468" }, true, {} },
        // Stores of earlier versions keep the code in clear.
        ChildrenCase { "ClearCodeStillWorks", "1357", false, "موافق", { "1357" }, true, {} },
        ChildrenCase { "ClearCodeWrong", "1357", false, "موافق", { "13570" }, false, kWrong }),
    [](const ::testing::TestParamInfo<ChildrenCase>& info) { return std::string(info.param.name); });

TEST_F(SettingsScreenTest, TheStoredCodeIsSaltedAndAClearOneIsSealedAtItsNextUse)
{
    auto screen = open();
    screen->enableChildernMode(true);
    ASSERT_TRUE(h.shell.press("موافق", { "2468", "2468" }));
    // The digits must not be readable in the stored value, and the prefix marks it as sealed.
    const QString first = h.preferences.readString("ChildrenPassword");
    EXPECT_FALSE(first.contains("2468"));
    EXPECT_TRUE(first.startsWith("pbkdf2-sha256:")) << first.toStdString();

    // The same code again gives another stored value (a new salt).
    h.preferences.remove("ChildrenPassword");
    // Both keys are gone, so the next tap creates a code again instead of asking for the old one.
    h.preferences.remove("enableChildrenMode");
    screen->enableChildernMode(true);
    ASSERT_TRUE(h.shell.press("موافق", { "2468", "2468" }));
    EXPECT_NE(h.preferences.readString("ChildrenPassword"), first);

    // A clear code: a wrong entry leaves it as it is; the right one seals it, and it still works.
    h.preferences.apply({ { "ChildrenPassword", "1357" }, { "enableChildrenMode", QJsonValue::Undefined } });
    screen->enableChildernMode(true);
    // The wrong entry is answered by a refusal, which the next press closes; until then it would
    // be the pending alert.
    ASSERT_TRUE(h.shell.press("موافق", { "0000" }));
    ASSERT_TRUE(h.shell.press("موافق"));
    EXPECT_EQ(h.preferences.readString("ChildrenPassword"), "1357");
    screen->enableChildernMode(true);
    ASSERT_TRUE(h.shell.press("موافق", { "1357" }));
    EXPECT_TRUE(h.preferences.childrenMode());
    // Read through a new store on the same file, so the sealed value has to be on disk and not
    // only in memory.
    const QString sealed = Preferences(h.preferences.filePath()).readString("ChildrenPassword");
    EXPECT_TRUE(sealed.startsWith("pbkdf2-sha256:")) << sealed.toStdString();
    // Switching off with the same digits proves that the sealed value was made from "1357".
    screen->enableChildernMode(false);
    ASSERT_TRUE(h.shell.press("موافق", { "1357" }));
    EXPECT_FALSE(h.preferences.childrenMode());
    EXPECT_FALSE(h.shell.hasPending());

    // A value that only looks sealed is taken as a clear code, never as a digest to trust.
    h.preferences.write("ChildrenPassword", "pbkdf2-sha256:1:00:00");
    // The mode is off after the step before, so this tap switches it on and asks for the one
    // stored code.
    screen->enableChildernMode(true);
    ASSERT_TRUE(h.shell.press("موافق", { "pbkdf2-sha256:1:00:00" }));
    EXPECT_TRUE(h.preferences.childrenMode());
}

// ---- Clearing actions -------------------------------------------------------------------------

TEST_F(SettingsScreenTest, EachClearingActionAsksFirstAndClearsOnlyItsOwnTable)
{
    // Fills the tables for two series. `recordWatching` marks its episode as seen too, so series
    // "1" ends with two marks, 101 and 102, and the last-seen list with one entry. Running it
    // again adds no duplicates: the counts below hold after a second fill.
    auto fill = [this] {
        h.library.markEpisodeSeen("101", "1");
        h.library.markEpisodeSeen("201", "2");
        h.library.recordWatching("102", "1");
        h.library.addToList("1", ListKind::Favourites);
    };
    fill();
    auto screen = open();

    struct Case {
        int row;
        QString question;
        // Whether the seen marks of both series survive the press on "موافق".
        bool marksLeft;
        bool lastSeenLeft;
    };
    for (const Case& c : { Case { Settings::ClearMarksRow,
                               "هل انت متأكد من حذف جميع الحلقات المؤشرة لجميع الانميات؟", false, true },
             Case { Settings::ClearLastSeenRow, "هل انت متأكد من حذف اخر المشاهدات؟", true, false } }) {
        SCOPED_TRACE(c.row);
        // Brings back what the round before cleared; without it the second round would find no
        // marks left to keep.
        fill();
        screen->selectRow(1, c.row);
        ASSERT_TRUE(h.shell.pendingAlert());
        EXPECT_EQ(h.shell.pendingAlert()->title, QString());
        EXPECT_EQ(h.shell.pendingAlert()->message, c.question);
        ASSERT_EQ(h.shell.pendingAlert()->actions.size(), 2);
        // Cancelling comes first, yet the second button is the preferred one.
        EXPECT_EQ(h.shell.pendingAlert()->actions.at(0).title, "إلغاء");
        EXPECT_EQ(h.shell.pendingAlert()->actions.at(1).title, "موافق");
        EXPECT_TRUE(h.shell.pendingAlert()->actions.at(1).preferred);

        // Cancelling must leave both tables whole, including the one this row would clear.
        ASSERT_TRUE(h.shell.press("إلغاء"));
        EXPECT_EQ(h.library.loadSeenSet("1").size(), 2);
        EXPECT_EQ(h.library.loadLastSeen().size(), 1);

        // The first question is gone, so the row is tapped again to get a new one to agree to.
        screen->selectRow(1, c.row);
        ASSERT_TRUE(h.shell.press("موافق"));
        EXPECT_FALSE(h.shell.hasPending()) << "no message follows";
        // Both series are looked at, since the marks are cleared for all of them and not for one.
        // `!isEmpty()` turns the set into the "something is left" that the case states.
        EXPECT_EQ(!h.library.loadSeenSet("1").isEmpty(), c.marksLeft);
        EXPECT_EQ(!h.library.loadSeenSet("2").isEmpty(), c.marksLeft);
        EXPECT_EQ(!h.library.loadLastSeen().isEmpty(), c.lastSeenLeft);
        EXPECT_NE(h.library.favouriteState("1"), 0) << "the lists stay";
    }
}

// ---- Account section, header, sign-in and sign-out ---------------------------------------------

TEST_F(SettingsScreenTest, AccountRowsAskForTheAccountBeforeTheConnection)
{
    struct Case {
        const char* name;
        bool signedIn;
        bool withAccountId;
        bool online;
        QString refusal; // empty: let through
    };
    // The two spaces after the first word belong to the text and are compared with it.
    const QString signInFirst = QStringLiteral("يجب  تسجيل الدخول اولا");
    const QString offline = QStringLiteral("لا يوجد اتصال بالانترنت");
    // The first case fails both conditions and has to name the account, which settles the order of
    // the checks. The third is online and has Login set but no `userid`, and is still sent to sign
    // in.
    for (const Case& c : { Case { "signed out, offline", false, false, false, signInFirst },
             Case { "signed out, online", false, false, true, signInFirst },
             Case { "Login without userid", true, false, true, signInFirst },
             Case { "signed in, offline", true, true, false, offline },
             Case { "signed in, online", true, true, true, {} } }) {
        for (int row = 0; row < 4; ++row) {
            SCOPED_TRACE(std::string(c.name) + " row " + std::to_string(row));
            // A fixture for each row and case, twenty in all, so no alert, session or request of
            // one tap is counted for another.
            ScreenFixture f;
            if (c.signedIn) {
                std::vector<Preferences::Change> session { { "Login", "YES" }, { "uniqid", "abc" } };
                if (c.withAccountId)
                    session.push_back({ "userid", 12 });
                f.preferences.apply(session);
            }
            // Set before the screen exists, so it never sees the other state of the connection.
            f.connectivity.setConnected(c.online);
            auto screen = f.create<Settings>(QStringLiteral("settingsView"));
            ScreenFixture::show(*screen);
            screen->selectRow(0, row);
            // Leaves time for a request to arrive. None may come even when the tap is let through,
            // because the tap alone sends nothing.
            TestHttpServer::settle(20);
            EXPECT_TRUE(f.server.requests().isEmpty());
            if (c.refusal.isEmpty()) {
                // The flow takes over (its own confirmation, if any, is not one of the refusals).
                for (const Shell::Alert& alert : f.shell.alerts) {
                    EXPECT_NE(alert.title, signInFirst);
                    EXPECT_NE(alert.title, offline);
                }
            } else {
                // Exactly one alert: a tap that fails both conditions is not refused twice. The
                // check also guards the index below.
                ASSERT_EQ(f.shell.alerts.size(), 1);
                EXPECT_EQ(f.shell.alerts.at(0).title, c.refusal);
                EXPECT_EQ(f.shell.alerts.at(0).message, QString());
                ASSERT_EQ(f.shell.alerts.at(0).actions.size(), 1);
                EXPECT_EQ(f.shell.alerts.at(0).actions.at(0).title, "موافق");
            }
        }
    }
}

TEST_F(SettingsScreenTest, TheHeaderShowsTheSessionAndFollowsItsChanges)
{
    auto screen = open();
    EXPECT_EQ(screen->lblUsername(), QString());
    EXPECT_EQ(screen->lblUserEmail(), QString());
    // A single space, not an empty string, stands for "no backup time".
    EXPECT_EQ(screen->lblLastBackup(), " ");
    EXPECT_EQ(screen->loginLogoutButton(), "تسجيل الدخول");
    EXPECT_TRUE(screen->userImage().isEmpty());
    EXPECT_FALSE(screen->userImageTappable());
    // The signed-out picture is tapped at a point to show that the method itself turns the tap
    // away.
    screen->tapPicture(QPointF(300, 75));
    EXPECT_TRUE(h.shell.log.isEmpty()) << "signed out, the picture ignores taps";

    // A sign-in in the modal screen writes the session while this screen is under it.
    signIn();
    // The screen was neither hidden nor opened again, so these labels have to come from the
    // store's change signal.
    EXPECT_EQ(screen->lblUsername(), "سلمى");
    EXPECT_EQ(screen->lblUserEmail(), "salma@example.test");
    // The stored text is put behind a fixed phrase as it is, with no calculation on the time.
    EXPECT_EQ(screen->lblLastBackup(), "اخر عملية حفظ منذ 3 ايام");
    EXPECT_EQ(screen->loginLogoutButton(), "تسجيل الخروج");
    EXPECT_EQ(screen->userImage(), QUrl("http://127.0.0.1:1/p/salma.png"));
    EXPECT_TRUE(screen->userImageTappable());

    // A rename or a new picture while shown.
    h.preferences.write("username", "سلمى ع");
    h.preferences.write("profilePicture", "http://127.0.0.1:1/p/new.png");
    EXPECT_EQ(screen->lblUsername(), "سلمى ع");
    EXPECT_EQ(screen->userImage(), QUrl("http://127.0.0.1:1/p/new.png"));

    // Values kept as the answer sent them: a number stays a number.
    h.preferences.write("lastBackupTime", 5);
    // The number 5 shows as "5", with no decimals and no unit added.
    EXPECT_EQ(screen->lblLastBackup(), "اخر عملية حفظ منذ 5");
}

TEST_F(SettingsScreenTest, LoginWithoutAnAccountIdStillShowsTheSessionAndSignsOut)
{
    // The button and the picture go by Login alone, while `isLogin()` is false without the
    // `userid`. The user can therefore still leave such a half session.
    signIn(false);
    auto screen = open();
    EXPECT_EQ(screen->loginLogoutButton(), "تسجيل الخروج");
    EXPECT_TRUE(screen->userImageTappable());
    EXPECT_FALSE(screen->isLogin());
}

TEST_F(SettingsScreenTest, SignOutRemovesTheSessionInOneWriteAndSendsNothing)
{
    signIn();
    // Settings that do not belong to the account. Signing out has to leave them, and the favourite
    // added below, in place.
    h.preferences.apply({ { "enableSeen", false }, { "ChildrenPassword", "1357" }, { "hiddenMode", false } });
    h.library.addToList("5", ListKind::Favourites);
    auto screen = open();
    // Attached after the writes above, so it counts the sign-out alone.
    QSignalSpy writes(&h.preferences, &Preferences::changed);

    screen->loginLogout();
    // A single signal for all the keys means that no listener sees a session with only part of its
    // values removed.
    ASSERT_EQ(writes.size(), 1);
    // The signal's first argument lists the changed keys. They are sorted because their order is
    // not part of the rule; the capital in "Login" puts it ahead of the lower-case names.
    QStringList removed = writes.at(0).at(0).toStringList();
    removed.sort();
    EXPECT_EQ(removed,
        (QStringList { "Login", "email", "lastBackupTime", "password", "profilePicture", "uniqid", "userid",
            "username" }));
    // Goes by the program's own list of account keys, where the eight names above are written out
    // by hand.
    for (const QLatin1String key : PreferenceKeys::accountKeys)
        EXPECT_FALSE(h.preferences.isSet(key)) << key.data();
    EXPECT_TRUE(h.preferences.isSet("enableSeen"));
    EXPECT_TRUE(h.preferences.isSet("ChildrenPassword"));
    EXPECT_NE(h.library.favouriteState("5"), 0);
    EXPECT_EQ(screen->lblLastBackup(), " ");
    EXPECT_EQ(screen->lblUsername(), QString());
    EXPECT_EQ(screen->loginLogoutButton(), "تسجيل الدخول");
    EXPECT_FALSE(screen->userImageTappable());
    // Waits a little, so a sign-out request that was sent after all would be recorded.
    TestHttpServer::settle(20);
    EXPECT_TRUE(h.server.requests().isEmpty());
    // The sign-out asks for no confirmation and opens no screen.
    EXPECT_TRUE(h.shell.log.isEmpty()) << h.shell.log.join('\n').toStdString();

    // Signed out, the button opens the sign-in screen over this one, in its own stack.
    screen->loginLogout();
    // Checked first because the lines below read through the pointer.
    ASSERT_TRUE(h.shell.lastPresentation());
    EXPECT_EQ(h.shell.lastPresentation()->kind, RecordingShell::Presentation::Kind::Modal);
    EXPECT_EQ(h.shell.lastPresentation()->identifier, "LoginView");
    EXPECT_TRUE(h.shell.lastPresentation()->withNavigationStack);
}

// ---- Share and the alternative layout -----------------------------------------------------------

TEST_F(SettingsScreenTest, ShareHandsOverTheTextWithTheConfiguredStoreLink)
{
    auto screen = open();
    screen->selectRow(1, Settings::ShareRow);
    EXPECT_EQ(
        h.shell.shared, QStringList { "تطبيق تافلورا لمشاهدة الانمي \n https://store.tavlora.test/app" });
    // The switch rows do nothing on a tap.
    for (const int row : { 0, 1, 2, 5, 6, 7 })
        screen->selectRow(1, row);
    // The one entry is the share itself, so the six taps added nothing.
    EXPECT_EQ(h.shell.log.size(), 1);
}

TEST_F(SettingsScreenTest, TheAlternativeLayoutFoldsTheOptionsAfterTheSecond)
{
    // Written before the screen opens. The value is the text "1", inside an object stored under
    // one preference key.
    h.preferences.write("settingsDic", QJsonObject { { "showPurchaseButtonForRigserUserOnly", "1" } });
    // Gives the hidden clearing row something it could clear.
    h.library.recordWatching("1", "1");
    auto screen = open();
    ASSERT_TRUE(screen->optionRowsHidden());
    // Rows 0 and 1 of section 1 stay and rows 2 to 8 are folded away; the account rows in section
    // 0 are not touched.
    for (int row = 0; row <= 8; ++row)
        EXPECT_EQ(screen->rowHidden(1, row), row >= 2) << row;
    for (int row = 0; row <= 3; ++row)
        EXPECT_FALSE(screen->rowHidden(0, row));

    // Hidden rows cannot be reached.
    screen->selectRow(1, Settings::ClearLastSeenRow);
    // The methods are called directly, so hiding the rows in the view would not be enough: the
    // screen itself has to refuse a hidden row. No question, no share and no write may come of
    // these calls.
    screen->selectRow(1, Settings::ShareRow);
    screen->switchRow(Settings::HideImageRow, true);
    EXPECT_TRUE(h.shell.log.isEmpty());
    EXPECT_FALSE(h.preferences.hidesImages());
    // Row 1 is visible in this layout, so its switch works as usual.
    screen->switchRow(Settings::SeenRow, false);
    EXPECT_FALSE(h.preferences.recordsSeen()) << "rows 0 and 1 stay";

    // Another value, or the next answer without it, shows every row again.
    h.preferences.write("settingsDic", QJsonObject { { "showPurchaseButtonForRigserUserOnly", "0" } });
    // The layout follows the write while the screen is open.
    EXPECT_FALSE(screen->optionRowsHidden());
}

// ---- Watching and the desktop (section 2) ------------------------------------------------------

TEST_F(SettingsScreenTest, TheDesktopRowsFollowSectionOneAndKeepTheirStateInTheDesktopFile)
{
    auto screen = open();
    EXPECT_EQ(screen->watchingHeader(), QStringLiteral("خيارات المشاهدة وسطح المكتب"));
    EXPECT_EQ(screen->accountRows().size(), 4) << "sections 0 and 1 keep their rows";
    EXPECT_EQ(screen->optionRows().size(), 9);
    ASSERT_EQ(screen->watchingRows().size(), 4) << "after the autoplay row";
    // The entries are in row order. The last is the interval row, which has no switch and so reads
    // false.
    EXPECT_EQ(screen->watchingSwitchStates(), (QList<bool> { true, true, true, false })) << "all on at first";
    EXPECT_EQ(screen->watchingRows().at(Settings::CheckIntervalRow),
        QStringLiteral("البحث عن الحلقات الجديدة كل 30 دقيقة"));
    // The file's raw bytes, or nothing if it cannot be opened. The reading at the end falls back
    // in the same way, so a preferences file that never existed also counts as unchanged.
    const QByteArray preferencesBefore = [this] {
        QFile file(h.config.preferencesPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    QSignalSpy mpris(&h.desktop, &DesktopSettings::mprisChanged);
    QSignalSpy shown(screen.get(), &Settings::watchingChanged);
    screen->switchWatchingRow(Settings::MprisRow, false);
    screen->switchWatchingRow(Settings::NewEpisodeCheckRow, false);
    // Two rows were switched but only one is this setting, so the other must not raise its signal.
    EXPECT_EQ(mpris.count(), 1);
    // At least one update for each switch; more are allowed.
    EXPECT_GE(shown.count(), 2);
    EXPECT_EQ(screen->watchingSwitchStates(), (QList<bool> { true, false, false, false }));

    // The interval row offers a choice; the stored interval is the preferred one.
    screen->selectRow(2, Settings::CheckIntervalRow);
    // The interval is chosen from a sheet, not from an alert, so it is looked for separately.
    const Shell::Sheet* sheet = h.shell.pendingSheet();
    ASSERT_TRUE(sheet);
    QStringList choices;
    // Adds "*" to the preferred action, so that one comparison covers the titles, their order and
    // which is preferred. With 30 minutes stored, "30 دقيقة" is the one that gets it.
    for (const Shell::Action& action : sheet->actions)
        choices.append(action.title + (action.preferred ? QStringLiteral("*") : QString()));
    EXPECT_EQ(choices, QStringList({ "إلغاء", "15 دقيقة", "30 دقيقة*", "ساعة", "ساعتين", "4 ساعات" }));
    ASSERT_TRUE(h.shell.press(QStringLiteral("ساعتين")));
    // 120 minutes are written as two hours in words, not as a number of minutes.
    EXPECT_EQ(screen->watchingRows().at(Settings::CheckIntervalRow),
        QStringLiteral("البحث عن الحلقات الجديدة كل ساعتين"));

    // Kept in the desktop file, apart from the preferences.
    const DesktopSettings stored(DesktopSettings::pathIn(h.dir.path()));
    // Read by a second object from the same file with no flush before it, so each change has to be
    // written as it is made.
    EXPECT_FALSE(stored.mpris());
    EXPECT_FALSE(stored.newEpisodeCheck());
    EXPECT_EQ(stored.checkIntervalMinutes(), 120);
    QFile preferences(h.config.preferencesPath());
    EXPECT_EQ(
        preferences.open(QIODevice::ReadOnly) ? preferences.readAll() : QByteArray(), preferencesBefore);
}

// The watching section comes after the two sections of options, whose rows keep their places;
// its autoplay switch starts on and is kept in the watch-state file, not in the preferences.
TEST_F(SettingsScreenTest, TheAutoplaySwitchLivesInTheWatchState)
{
    // Taken before the screen opens, so a write made by merely opening it would show as well.
    const QByteArray preferencesBefore = libraryFiles::read(h.config.preferencesPath());
    auto screen = open();
    EXPECT_EQ(screen->watchingHeader(), QStringLiteral("خيارات المشاهدة وسطح المكتب"));
    // `value()` gives an empty string for an index outside the list, so a missing row fails the
    // comparison instead of ending the program.
    ASSERT_EQ(screen->watchingRows().value(Settings::AutoplayRow), QStringLiteral("التشغيل التلقائي للحلقة التالية"));
    EXPECT_EQ(screen->watchingSwitches().value(Settings::AutoplayRow), QStringLiteral("autoplaySwitch"));
    EXPECT_TRUE(screen->watchingSwitchStates().value(Settings::AutoplayRow));
    EXPECT_EQ(screen->accountRows().size(), 4);
    EXPECT_EQ(screen->optionRows().size(), 9);

    QSignalSpy changed(screen.get(), &Settings::watchingChanged);
    screen->switchWatchingRow(Settings::AutoplayRow, false);
    // One turn of the switch gives exactly one update.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(screen->watchingSwitchStates().value(Settings::AutoplayRow));
    EXPECT_FALSE(h.watchState.autoplayNext());
    // The second store reads only what is on disk, so the change has to be written out before it
    // is created.
    h.watchState.flush();
    EXPECT_FALSE(WatchStateStore(h.watchState.path()).autoplayNext()) << "kept in the file";
    EXPECT_EQ(libraryFiles::read(h.config.preferencesPath()), preferencesBefore) << "the preferences are untouched";

    // The alternative layout folds section 1 only.
    h.preferences.write("settingsDic", QJsonObject { { "showPurchaseButtonForRigserUserOnly", "1" } });
    // Written while the screen is open: all four rows of section 2 remain when the options above
    // them fold.
    EXPECT_EQ(screen->watchingRows().size(), 4);
}

} // namespace
