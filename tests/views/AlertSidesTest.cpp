/*
 * Raises fourteen two-action alerts through the screens that own them and checks how the real
 * window draws and answers each. The fixture signs a user in and scripts one comment belonging to
 * that user, then the test builds four screens and runs a table of cases through one loop. The
 * cases share one window, one server and one alert dialog, so each must close its alert before the
 * next is raised. After the loop, two more alerts cover the Enter key, with and without a
 * preferred action.
 */
#include "VideoAnswer.h"
#include "WindowFixture.h"

#include "account/SignInScreen.h"
#include "core/PreferenceKeys.h"
#include "ui/JsonListModel.h"
#include "comments/CommentThread.h"
#include "details/AnimeDetailsScreen.h"
#include "episode/EpisodeScreen.h"
#include "settings/SettingsScreen.h"

#include <QFont>
#include <QJsonArray>
#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

// Every alert of the app with two actions, raised by its screen and drawn by the real window:
// "إلغاء" sits at the right, where reading starts, whatever order the screen gave the actions in;
// only the preferred action is bold; Escape takes the cancel action.
namespace {

const QString kCancel = QStringLiteral("إلغاء");

class AlertSidesTest : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        // The user id 12 is also the userID of the comment scripted below, so the thread sees the
        // signed-in user's own comment.
        f.preferences.apply({ { PreferenceKeys::Login, QStringLiteral("YES") },
            { PreferenceKeys::userid, QStringLiteral("12") }, { PreferenceKeys::uniqid, QStringLiteral("abc") } });
        f.preferences.setFlag(PreferenceKeys::enableComments, true);
        const QJsonObject own { { "id", "31" }, { "userID", "12" }, { "content", "تعليقي" } };
        // Scripted before any screen exists, so the answer is ready when the episode asks for its
        // comments.
        f.server.answerCommand("getComments", ScriptedAnswer::json(QJsonObject { { "result", QJsonArray { own } } }));
        window->requestActivate();
        // Qt Quick gives active focus only inside an active window, and the test depends on key
        // presses reaching the alert.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    // The alert's two buttons, by title.
    [[nodiscard]] QQuickItem* button(const QString& title) const
    {
        // The items are named by position, and the position of a title depends on the order the
        // screen gave, so the lookup goes by title. It returns null while no button has that
        // title, which lets callers poll it.
        for (int i = 0; i < 2; ++i) {
            QQuickItem* action = item(QStringLiteral("alertAction%1").arg(i));
            if (action && action->property("title").toString() == title)
                return action;
        }
        return nullptr;
    }
    [[nodiscard]] static bool bold(QQuickItem* action)
    {
        // The font is read from the button's content item, the part that draws the title. A null
        // action or a missing label counts as not bold, so wait for the buttons before asking.
        const auto* label = action ? qvariant_cast<QQuickItem*>(action->property("contentItem")) : nullptr;
        return label && label->property("font").value<QFont>().bold();
    }
};

TEST_F(AlertSidesTest, CancelSitsAtTheRightOnlyThePreferredIsBoldAndEscapeCancels)
{
    auto settings = f.create<SettingsScreen>(QStringLiteral("settingsView"));
    auto signIn = f.create<SignInScreen>(QStringLiteral("LoginView"));
    auto details = f.create<AnimeDetailsScreen>(QStringLiteral("AnimeDetails"),
        { { "animeID", "412" }, { "animeName", "a" }, { "status", "s" }, { "year", "2020" }, { "animeImageURL", "" } });
    auto episode = f.create<EpisodeScreen>(QStringLiteral("EPDetails"),
        { { "epID", "9051" }, { "animeID", "412" }, { "animeName", "a" }, { "epName", "e" }, { "enableWriteComment", 1 } });
    ASSERT_TRUE(settings && signIn && details && episode);
    // A short step keeps the ring from holding up the last case, whose alert comes only after the
    // ring has run.
    episode->setRingStepInterval(1);
    // Used by the last case, where downloadHD needs a video address before it can raise its alert.
    f.server.answerCommand(QStringLiteral("getVideoURL"),
        ScriptedAnswer::withType("text/plain",
            videoAnswer::sealed(videoAnswer::result({ { "url", "http://127.0.0.1:1/v/9051-hd.mp4" } }))));
    // Only these two screens are put on display; the other two raise their alerts without it. The
    // casts give the braced list a single element type, which the loop needs.
    for (Screen* screen : { static_cast<Screen*>(settings.get()), static_cast<Screen*>(episode.get()) })
        ScreenFixture::show(*screen);
    // The comment cases act on row 0, so the scripted comment must have arrived. With nothing in
    // flight, the request counts taken in the loop are not disturbed by the screens' own loading.
    ASSERT_TRUE(QTest::qWaitFor([&] { return episode->thread()->jsonData()->count() == 1 && f.api.inFlight() == 0; }));
    CommentThread* thread = episode->thread();

    using Settings = SettingsScreen;
    // One row of the table: raise is called to bring the alert up, and the other members say what
    // the action beside the cancel one must look like.
    struct Case {
        const char* name;
        QString other; // the action that is not "إلغاء"
        // False only for the comment edit, the one alert in the table without a preferred action.
        bool otherBold;
        std::function<void()> raise;
    };
    const QString ok = QStringLiteral("موافق");
    const Case cases[] {
        { "backup", ok, true, [&] { settings->selectRow(0, Settings::BackUp); } },
        { "restore", ok, true, [&] { settings->selectRow(0, Settings::Restore); } },
        { "password", ok, true, [&] { settings->selectRow(0, Settings::ChangePassword); } },
        { "name", ok, true, [&] { settings->selectRow(0, Settings::ChangeUsername); } },
        { "clearMarks", ok, true, [&] { settings->selectRow(1, Settings::ClearMarksRow); } },
        { "clearLastSeen", ok, true, [&] { settings->selectRow(1, Settings::ClearLastSeenRow); } },
        { "newChildrenCode", ok, true, [&] { settings->switchRow(Settings::ChildrenRow, true); } },
        { "childrenCode", ok, true,
            [&] {
                // The same switch call as the case before, now with a code stored. The table runs
                // from top to bottom, so moving this case up would leave its code in place for the
                // new-code case.
                f.preferences.write(PreferenceKeys::ChildrenPassword, QStringLiteral("x"));
                settings->switchRow(Settings::ChildrenRow, true);
            } },
        { "recoverPassword", ok, true, [&] { signIn->recoverPassword(); } },
        { "removeMarks", ok, true, [&] { details->removeSeenAction(); } },
        { "editComment", ok, false, [&] { thread->handleEditCommentsButton(0); } },
        { "deleteComment", ok, true, [&] { thread->handleDeleteComentsButton(0); } },
        { "reportComment", ok, true, [&] { thread->handleReportButton(0); } },
        { "fileManagerMissing", QStringLiteral("تحميل"), true, [&] { episode->downloadHD(); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.raise();
        ASSERT_TRUE(QTest::qWaitFor([&] { return shell.alertDialog()->shown(); }));
        ASSERT_EQ(shell.alertDialog()->actionCount(), 2);
        // Looked up afresh for each alert, so no pointer from the previous case is used.
        QQuickItem* cancel = nullptr;
        QQuickItem* other = nullptr;
        // Visible is not enough: until the buttons have a width, their scene positions say nothing
        // about the sides.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            cancel = button(kCancel);
            other = button(c.other);
            return cancel && other && cancel->isVisible() && other->isVisible() && cancel->width() > 0;
        }));
        // Compares the cancel button's left edge with the other's right edge. If the other starts
        // at 40 and is 100 wide, cancel must start at 140 or beyond; touching is allowed,
        // overlapping is not.
        EXPECT_GE(cancel->mapToScene({}).x(), other->mapToScene({ other->width(), 0 }).x()) << "cancel at the right";
        EXPECT_EQ(bold(other), c.otherBold);
        EXPECT_FALSE(bold(cancel));

        // Counted once the alert is up, so requests that led to it, such as the one for the video
        // address, are left out.
        const qsizetype sent = f.server.requestCount();
        QTest::keyClick(window, Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !shell.alertDialog()->shown(); }));
        // Gives a request sent by the cancel action time to reach the server; comparing at once
        // could miss it.
        TestHttpServer::settle(20);
        EXPECT_EQ(f.server.requestCount(), sent) << "the cancel action sends nothing";
    }

    // Enter takes the preferred action; an alert without one (the comment edit) takes none.
    f.library.recordWatching(QStringLiteral("9051"), QStringLiteral("412"));
    // An episode was recorded as watched just before, so there is something to clear and the empty
    // list below proves that the action ran, not merely that the alert closed.
    settings->selectRow(1, Settings::ClearLastSeenRow);
    ASSERT_TRUE(QTest::qWaitFor([&] { return button(ok) && button(ok)->isVisible(); }));
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shell.alertDialog()->shown(); }));
    EXPECT_TRUE(f.library.loadLastSeen().isEmpty());
    thread->handleEditCommentsButton(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return button(ok) && button(ok)->isVisible(); }));
    QTest::keyClick(window, Qt::Key_Return);
    // Nothing is expected to change, so there is no condition to wait for; the pause gives a wrong
    // dismissal time to show.
    TestHttpServer::settle(50);
    EXPECT_TRUE(shell.alertDialog()->shown());
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shell.alertDialog()->shown(); }));
}

} // namespace
