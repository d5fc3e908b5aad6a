/*
 * Drives a comment thread through writing, editing, deleting, reporting and liking, and checks the
 * requests it sends, the alerts or banners it raises and the rows left in its model. Each test
 * starts signed in, with a three-row page loaded in an episode's thread. A test scripts the
 * server's answer to a command, calls the thread's handler, presses the dialog button where one is
 * asked for, and waits until nothing is in flight before it looks. Requests and shell records pile
 * up during a test, so totals cover the whole test unless a mark was taken or the alerts were
 * forgotten.
 */
#include "CommentFixture.h"
#include "support/AlertTexts.h"

#include <QSignalSpy>

namespace {

// These texts are compared character by character, so the double space here matters. The two "try
// again" texts differ as well: the one for alerts has a hamza in its last word and no full stop,
// the one for banners has the full stop and no hamza.
const QString kSignInFirst = QStringLiteral("يجب  تسجيل الدخول اولا");
const QString kTryAgain = QStringLiteral("حدث خطأ يرجى المحاولة مرة أخرى");
const QString kCardTryAgain = QStringLiteral("حدث خطأ يرجى المحاولة مرة اخرى.");

// Rows 0 and 2 are someone else's, row 1 is the signed-in account's.
QJsonObject mixedPage()
{
    // The ids come out as 1000, 1001 and 1002, and each row starts with 4 likes and 1 dislike. The
    // expected ids and counts in the tests rest on these numbers.
    return { { "result",
        QJsonArray { comment(0, "50"), comment(1, QString::fromLatin1(CommentTest::kAccount)), comment(2, "51") } } };
}

class ActionsTest : public CommentTest {
protected:
    // The answers must be scripted before openEpisode(), which loads the first page and waits for
    // it. The title's page command gets the same rows, so a test that goes on to openTitle() finds
    // the same three comments there.
    void SetUp() override
    {
        signIn();
        // Marks the rules as already shown. Otherwise the first editDraft() of a test would also
        // send getCommentsRuls and upset the checks on requests and alerts.
        h.preferences.setFlag(PreferenceKeys::showRuls, true);
        h.server.answerCommand("getComments", ScriptedAnswer::json(mixedPage()));
        h.server.answerCommand("getAnimeComments", ScriptedAnswer::json(mixedPage()));
        openEpisode();
        // A fatal failure in SetUp keeps the test body from running, so no test indexes rows that
        // were not loaded.
        ASSERT_EQ(thread->jsonData()->count(), 3);
    }
    // Presses `action` of the dialog on display, then waits for what it sent.
    void press(const QString& action, const QStringList& texts = {})
    {
        // A failed ASSERT leaves only this helper. The test is marked as failed, but its body runs
        // on after the call.
        ASSERT_TRUE(h.shell.press(action, texts));
        ASSERT_TRUE(settle());
    }
    // Calls addComment() directly, without asking sendEnabled(), so drafts too short for the
    // button can be sent from here as well.
    void write(const QString& text)
    {
        thread->editDraft(text);
        thread->addComment();
        ASSERT_TRUE(settle());
    }
    // Takes a requestCount() noted earlier and gives the commands that arrived after it, in order.
    [[nodiscard]] QStringList commandsSince(qsizetype from) const { return h.server.commands(from); }
    // Null while no banner has been shown. Fetch it again after each action instead of keeping the
    // pointer, since a new banner may move the list's elements.
    [[nodiscard]] const Shell::Banner* lastBanner() const
    {
        return h.shell.banners.isEmpty() ? nullptr : &h.shell.banners.constLast();
    }
};

using Pairs = QMap<QString, QString>;

TEST_F(ActionsTest, EveryActionSendsItsPairsInTheAccountsName)
{
    const Pairs account { { "userID", "7" }, { "uniqID", "u-abc" } };
    // Compares the whole form, so a missing pair fails as surely as an extra one. For the like on
    // row 0 the expected map is commentID 1000, command addlike, userID 7 and uniqID u-abc. The
    // body is compared as a map, so the order of the pairs doesn't count.
    const auto expectLast = [&](const char* command, Pairs expected) {
        const auto requests = sent(command);
        // Returns from the lambda when nothing was sent, before last() is called on an empty list.
        ASSERT_FALSE(requests.isEmpty()) << command;
        expected.insert("command", QString::fromLatin1(command));
        expected.insert(account);
        EXPECT_EQ(pairs(requests.last()), expected) << command;
    };
    h.server.answerCommand("addComment", verdict("true"));
    h.server.answerCommand("updateComment", verdict("true"));
    h.server.answerCommand("deleteComment", verdict("true"));

    write(QStringLiteral("نص التعليق"));
    expectLast("addComment", { { "epID", "9051" }, { "content", QStringLiteral("نص التعليق") },
                                 { "epName", QStringLiteral("الحلقة 3") }, { "animeName", QStringLiteral("جزيرة الفوانيس") } });
    // The accepted comment made the thread reload and the same page came back, so row 1 is still
    // comment 1001.
    thread->handleEditCommentsButton(1);
    press(QStringLiteral("موافق"), { QStringLiteral("  نص معدل\n") });
    // The edited text goes as typed.
    expectLast("updateComment", { { "commentID", "1001" }, { "content", QStringLiteral("  نص معدل\n") },
                                    { "epName", QStringLiteral("الحلقة 3") }, { "animeName", QStringLiteral("جزيرة الفوانيس") } });
    thread->likeBtnClicked(0);
    ASSERT_TRUE(settle());
    expectLast("addlike", { { "commentID", "1000" } });
    thread->dislikeBtnClicked(2);
    ASSERT_TRUE(settle());
    expectLast("addDisLike", { { "commentID", "1002" } });
    thread->handleReportButton(2);
    press(QStringLiteral("موافق"));
    expectLast("reportComment", { { "commentID", "1002" } });
    // Deleting comes last on this screen because it takes row 1 away: 1002 would then move up from
    // row 2, and the row numbers used above would no longer fit.
    thread->handleDeleteComentsButton(1);
    press(QStringLiteral("موافق"));
    expectLast("deleteComment", { { "commentID", "1001" } });

    // On the title's screen: the title's id under `epID` and no `epName`.
    openTitle();
    // openTitle() has pointed `thread` at the title's thread, so the same helper now writes there.
    write(QStringLiteral("عن العمل كله"));
    expectLast("addComment", { { "epID", "412" }, { "content", QStringLiteral("عن العمل كله") },
                                 { "animeName", QStringLiteral("جزيرة الفوانيس") } });
}

// ---- Writing ----------------------------------------------------------------------------------

TEST_F(ActionsTest, TheSendButtonNeedsThreeUtf16UnitsAndTheTextIsTrimmedOfBlanksOnly)
{
    struct Case {
        QString typed;
        bool enabled;
    };
    // The emoji is one character but two UTF-16 units: alone it is one short, and with a letter it
    // makes three. Three blanks enable the button, so the length is taken before trimming. The
    // second "ab" checks that the button goes off again when the text shrinks.
    for (const Case& c : { Case { "ab", false }, Case { "abc", true }, Case { "ab", false },
             Case { QStringLiteral("😀"), false }, Case { QStringLiteral("😀a"), true }, Case { "   ", true },
             Case { "", false } }) {
        thread->editDraft(c.typed);
        EXPECT_EQ(thread->sendEnabled(), c.enabled) << c.typed.toStdString();
    }

    h.server.answerCommand("addComment", verdict("true"));
    struct Trim {
        QString typed;
        QString sent;
    };
    // Spaces, tabs and no-break spaces go from both ends, but a line break stays and also shields
    // the blanks behind it, which is why the third text goes out unchanged. A draft of blanks
    // alone is still sent, with empty content.
    for (const Trim& t : { Trim { "  hello  ", "hello" }, Trim { "\tline one\nline two\t ", "line one\nline two" },
             Trim { "\n  middle  \n", "\n  middle  \n" }, Trim { QStringLiteral("\u00a0نص\u00a0"), QStringLiteral("نص") },
             Trim { "   ", "" } }) {
        write(t.typed);
        // Each expected text differs from the one before it, so if a request failed to go out,
        // last() would still hold the earlier text and the check would fail.
        EXPECT_EQ(sent("addComment").last().formValue("content"), t.sent) << t.typed.toStdString();
    }
}

TEST_F(ActionsTest, TheFirstKeystrokeEverShowsTheRulesOnce)
{
    // Undoes what SetUp stored, so this account of the preferences has never seen the rules.
    h.preferences.remove(QString(PreferenceKeys::showRuls));
    h.server.answerCommand("getCommentsRuls", verdict("true", "قوانين", "نص القوانين"));
    thread->editDraft("a");
    // Read before settle(): the flag is stored with the keystroke itself, not when the rules
    // arrive. That is what keeps fast typing from asking for them again.
    EXPECT_EQ(h.preferences.read(PreferenceKeys::showRuls), QJsonValue("1"));
    ASSERT_TRUE(settle());
    EXPECT_TRUE(alerted(QStringLiteral("قوانين"), QStringLiteral("نص القوانين")));
    thread->editDraft("ab");
    thread->editDraft("abc");
    ASSERT_TRUE(settle());
    EXPECT_EQ(sent("getCommentsRuls").size(), 1);
}

TEST_F(ActionsTest, ANewCommentBringsTheThreadBackNewestFirstFromTheTop)
{
    // Leaves the newest-first order beforehand, so that the return to it below is the new
    // comment's doing.
    thread->handleFilterButton();
    ASSERT_TRUE(h.shell.press("الأقدم"));
    ASSERT_TRUE(settle());
    h.server.answerCommand("addComment", verdict("true"));
    // The spies and the request mark are set up after the reordering has settled, so its own
    // signals and page request are not counted.
    QSignalSpy cleared(thread, &CommentThread::draftReplaced);
    QSignalSpy top(thread, &CommentThread::scrollToTop);
    const qsizetype before = h.server.requestCount();
    write(QStringLiteral("تعليق جديد"));
    // write() also calls editDraft(), so a count of one means that typing does not emit this
    // signal and only the clearing of the box does.
    EXPECT_EQ(cleared.size(), 1);
    EXPECT_FALSE(thread->sendEnabled());
    EXPECT_EQ(commandsSince(before), (QStringList { "addComment", "getComments" }));
    EXPECT_EQ(h.server.lastRequest().formValue("orderBy"), "3");
    EXPECT_EQ(h.server.lastRequest().formValue("offset"), "0");
    EXPECT_EQ(thread->orderCommentsBy(), 3);
    EXPECT_EQ(thread->offs(), 0);
    EXPECT_EQ(top.size(), 1);
    // The log keeps what has happened while progressVisible() tells the present state: progress
    // was shown and is gone by now.
    EXPECT_TRUE(h.shell.log.contains("progress:show"));
    EXPECT_FALSE(h.shell.progressVisible());
}

TEST_F(ActionsTest, ARefusedOrFailedCommentIsToldAndTheTextIsNotBroughtBack)
{
    h.server.answerCommand("addComment", verdict("false", "تنبيه", "التعليقات مغلقة"));
    write(QStringLiteral("نص أول"));
    EXPECT_TRUE(alerted(QStringLiteral("تنبيه"), QStringLiteral("التعليقات مغلقة")));
    // The box is emptied even though the server refused, so the text must be typed again.
    EXPECT_EQ(thread->draft(), QString());

    forgetAlerts();
    // A status that is neither "true" nor "false" is passed over in silence: no alert, and no
    // reload of the thread.
    h.server.answerCommand("addComment", verdict("maybe"));
    const qsizetype before = h.server.requestCount();
    write(QStringLiteral("نص ثان"));
    EXPECT_TRUE(h.shell.alerts.isEmpty());
    EXPECT_EQ(commandsSince(before), QStringList { "addComment" }) << "no reload";

    h.server.answerCommand("addComment", ScriptedAnswer::json("{}", 500));
    write(QStringLiteral("نص ثالث"));
    EXPECT_TRUE(alerted(QString(), kTryAgain));

    // Offline: the box is emptied all the same, then the alert.
    h.connectivity.setConnected(false);
    // alerted() searches every recorded alert, so old ones are dropped first to keep them from
    // satisfying a later check.
    forgetAlerts();
    thread->editDraft(QStringLiteral("نص رابع"));
    thread->addComment();
    EXPECT_EQ(thread->draft(), QString());
    EXPECT_TRUE(alerted(kNoConnection, QString()));
    // The three are the refused comment, the one answered "maybe" and the one answered with 500.
    // The offline attempt added none.
    EXPECT_EQ(sent("addComment").size(), 3);
}

// ---- Editing ----------------------------------------------------------------------------------

TEST_F(ActionsTest, EditingOwnCommentsInADialogReplacesTheTextInPlace)
{
    // Someone else's comment: nothing at all.
    thread->handleEditCommentsButton(0);
    // Ownership is checked before the dialog opens. Deleting differs: there the question comes
    // first and the check after it.
    EXPECT_FALSE(h.shell.hasPending());

    thread->handleEditCommentsButton(1);
    const Shell::Alert* dialog = h.shell.pendingAlert();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->title, QStringLiteral("تعديل التعليق"));
    ASSERT_EQ(dialog->fields.size(), 1);
    // The field is filled with the comment's present text, here that of comment 1001.
    EXPECT_EQ(dialog->fields.first().text, QStringLiteral("تعليق 1"));
    ASSERT_EQ(dialog->actions.size(), 2);
    EXPECT_EQ(dialog->actions.at(0).title, QStringLiteral("موافق"));
    EXPECT_EQ(dialog->actions.at(1).title, QStringLiteral("إلغاء"));
    press(QStringLiteral("إلغاء"));
    EXPECT_TRUE(sent("updateComment").isEmpty());

    h.server.answerCommand("updateComment", verdict("true"));
    // Together the spies tell an update in place from a rebuilt list: one dataChanged on row 1 and
    // no modelReset.
    QSignalSpy resets(thread->jsonData(), &QAbstractItemModel::modelReset);
    QSignalSpy changed(thread->jsonData(), &QAbstractItemModel::dataChanged);
    thread->handleEditCommentsButton(1);
    press(QStringLiteral("موافق"), { QStringLiteral("سطر\nوسطر") });
    EXPECT_EQ(field(1, "content"), QStringLiteral("سطر\nوسطر"));
    EXPECT_EQ(resets.size(), 0);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.first().at(0).toModelIndex().row(), 1);

    h.server.answerCommand("updateComment", verdict("false", "خطأ", "لا يمكن"));
    thread->handleEditCommentsButton(1);
    press(QStringLiteral("موافق"), { QStringLiteral("أخرى") });
    EXPECT_TRUE(alerted(QStringLiteral("خطأ"), QStringLiteral("لا يمكن")));
    // The row changes only on a "true" answer, so it still holds the text of the first edit and
    // not the one just refused.
    EXPECT_EQ(field(1, "content"), QStringLiteral("سطر\nوسطر"));
    forgetAlerts();

    h.server.answerCommand("updateComment", ScriptedAnswer::json("{}", 502));
    thread->handleEditCommentsButton(1);
    press(QStringLiteral("موافق"), { QStringLiteral("أخرى") });
    EXPECT_TRUE(alerted(QString(), kTryAgain));
    EXPECT_EQ(field(1, "content"), QStringLiteral("سطر\nوسطر"));
}

// ---- Deleting -------------------------------------------------------------------------------

TEST_F(ActionsTest, DeletingAsksThenRemovesTheRowWithASuccessCard)
{
    thread->handleDeleteComentsButton(1);
    const Shell::Alert* question = h.shell.pendingAlert();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->title, QString());
    EXPECT_EQ(question->message, QStringLiteral("هل انت متأكد من انك تريد حذف هذا التعليق؟"));
    ASSERT_EQ(question->actions.size(), 2);
    // Cancel comes first here, while the edit dialog puts its confirming button first.
    // forgetAlerts() presses the first action, so it declines this question but would confirm an
    // edit.
    EXPECT_EQ(question->actions.at(0).title, QStringLiteral("إلغاء"));
    EXPECT_EQ(question->actions.at(1).title, QStringLiteral("موافق"));
    EXPECT_TRUE(question->actions.at(1).preferred);
    press(QStringLiteral("إلغاء"));
    EXPECT_TRUE(sent("deleteComment").isEmpty());

    // Someone else's: asked, then nothing.
    thread->handleDeleteComentsButton(0);
    press(QStringLiteral("موافق"));
    EXPECT_TRUE(sent("deleteComment").isEmpty());

    // Deletion reports its outcome on a banner, where writing and editing use an alert. The row
    // must outlast both the refusal and the server error, as the count of 3 further down checks.
    h.server.answerCommand("deleteComment", verdict("false", "خطأ", "لا يمكنك"));
    thread->handleDeleteComentsButton(1);
    press(QStringLiteral("موافق"));
    ASSERT_TRUE(lastBanner());
    EXPECT_EQ(lastBanner()->style, Shell::Banner::Style::Error);
    EXPECT_EQ(lastBanner()->text, QStringLiteral("لا يمكنك"));
    h.server.answerCommand("deleteComment", ScriptedAnswer::json("oops", 500));
    thread->handleDeleteComentsButton(1);
    press(QStringLiteral("موافق"));
    EXPECT_EQ(lastBanner()->title, QString());
    EXPECT_EQ(lastBanner()->text, kCardTryAgain);
    EXPECT_EQ(thread->jsonData()->count(), 3);

    h.server.answerCommand("deleteComment", verdict("true", "تم الحذف", "تم حذف التعليق."));
    QSignalSpy removed(thread->jsonData(), &QAbstractItemModel::rowsRemoved);
    thread->handleDeleteComentsButton(1);
    press(QStringLiteral("موافق"));
    EXPECT_EQ(lastBanner()->style, Shell::Banner::Style::Success);
    EXPECT_EQ(lastBanner()->title, QStringLiteral("تم الحذف"));
    EXPECT_EQ(lastBanner()->seconds, 3);
    EXPECT_EQ(removed.size(), 1);
    EXPECT_EQ(thread->jsonData()->count(), 2);
    // Row 1 now holds 1002, which moved up from row 2 when 1001 was removed.
    EXPECT_EQ(field(1, "id"), "1002");

    // The last comment gone: the message row with its full stop.
    h.server.answerCommand("getComments", ScriptedAnswer::json(QJsonObject { { "result", QJsonArray { comment(9, "7") } } }));
    // The loaded page replaces the list with the single comment 1009, owned by account 7, so
    // deleting row 0 empties the thread.
    thread->getComments();
    ASSERT_TRUE(settle());
    thread->handleDeleteComentsButton(0);
    press(QStringLiteral("موافق"));
    EXPECT_EQ(thread->jsonData()->count(), 0);
    EXPECT_EQ(thread->status(), QStringLiteral("لا توجد تعليقات."));
}

TEST_F(ActionsTest, TheConfirmationActsOnTheCommentItWasAskedFor)
{
    // The list is loaded again (another order) while the question is up: the answer still
    // removes the comment that was asked about, wherever it now is.
    thread->handleDeleteComentsButton(1);
    h.server.answerCommand("getComments",
        ScriptedAnswer::json(QJsonObject { { "result", QJsonArray { comment(5), comment(1, "7"), comment(6) } } }));
    // settle() waits for requests only, so the question stays open while the new page comes in.
    thread->getComments();
    ASSERT_TRUE(settle());
    h.server.answerCommand("deleteComment", verdict("true"));
    press(QStringLiteral("موافق"));
    // The question was opened for comment 1001. The list is 1005, 1001, 1006 by the time it is
    // answered, and 1005 and 1006 are left once the answer has been carried out.
    EXPECT_EQ(pairs(sent("deleteComment").last()).value("commentID"), "1001");
    ASSERT_EQ(thread->jsonData()->count(), 2);
    EXPECT_EQ(field(0, "id"), "1005");
    EXPECT_EQ(field(1, "id"), "1006");
}

// ---- Reporting ------------------------------------------------------------------------------

TEST_F(ActionsTest, ACommentIsReportedOnceFromThisInstallation)
{
    thread->handleReportButton(0);
    ASSERT_TRUE(h.shell.pendingAlert());
    EXPECT_EQ(h.shell.pendingAlert()->message, QStringLiteral("هل انت متأكد من انك تريد عمل تبليغ لهذا التعليق؟"));

    // Refused or failed: told on an error card, and not remembered.
    h.server.answerCommand("reportComment", verdict("false", "تنبيه", "سبق التبليغ"));
    press(QStringLiteral("موافق"));
    EXPECT_EQ(lastBanner()->style, Shell::Banner::Style::Error);
    EXPECT_EQ(lastBanner()->text, QStringLiteral("سبق التبليغ"));
    h.server.answerCommand("reportComment", ScriptedAnswer::json("{}", 500));
    thread->handleReportButton(0);
    press(QStringLiteral("موافق"));
    EXPECT_EQ(lastBanner()->text, kCardTryAgain);
    // Zero means not reported. The mark is kept by comment id in the library, and only an accepted
    // report sets it, so a refused or failed one can be tried again.
    EXPECT_EQ(h.library.commentReportedState(QStringLiteral("1000")), 0);

    h.server.answerCommand("reportComment", verdict("true", "تم التبليغ", "شكراً لك"));
    thread->handleReportButton(0);
    press(QStringLiteral("موافق"));
    EXPECT_EQ(lastBanner()->style, Shell::Banner::Style::Success);
    EXPECT_EQ(lastBanner()->title, QStringLiteral("تم التبليغ"));
    EXPECT_NE(h.library.commentReportedState(QStringLiteral("1000")), 0);
    EXPECT_EQ(thread->jsonData()->count(), 3) << "the comment stays";

    // Again: still asked, then nothing at all.
    const qsizetype banners = h.shell.banners.size();
    thread->handleReportButton(0);
    ASSERT_TRUE(h.shell.pendingAlert());
    press(QStringLiteral("موافق"));
    // The refused, the failed and the accepted report make three. The repeated one is stopped
    // after the question by the stored mark, with neither a request nor a banner.
    EXPECT_EQ(sent("reportComment").size(), 3);
    EXPECT_EQ(h.shell.banners.size(), banners);

    // One's own comment may be reported too.
    thread->handleReportButton(1);
    press(QStringLiteral("موافق"));
    EXPECT_EQ(sent("reportComment").size(), 4);
}

// ---- Liking ----------------------------------------------------------------------------------

TEST_F(ActionsTest, LikesTakeTheReturnedCountsAndOwnCommentsAreRefused)
{
    const auto counts = [](const QJsonObject& first) {
        return ScriptedAnswer::json(QJsonObject { { "result", QJsonArray { first } } });
    };
    h.server.answerCommand("addlike", counts({ { "likes", "5" }, { "dislikes", "0" }, { "status", "true" } }));
    // Created after the page has loaded, so a reset can only come from the likes below.
    QSignalSpy resets(thread->jsonData(), &QAbstractItemModel::modelReset);
    thread->likeBtnClicked(0);
    ASSERT_TRUE(settle());
    // The counts are taken from the answer and not worked out locally: the row goes from 4 and 1
    // to 5 and 0, although only a like was pressed.
    EXPECT_EQ(field(0, "likes"), "5");
    EXPECT_EQ(field(0, "dislikes"), "0");
    EXPECT_EQ(field(2, "likes"), "4") << "the other rows keep theirs";
    EXPECT_EQ(resets.size(), 0);

    // Counts as numbers; then an answer without `likes` changes nothing and says nothing.
    h.server.answerCommand("addDisLike", counts({ { "likes", 4 }, { "dislikes", 2 } }));
    thread->dislikeBtnClicked(0);
    ASSERT_TRUE(settle());
    EXPECT_EQ(field(0, "likes"), "4");
    EXPECT_EQ(field(0, "dislikes"), "2");
    // Without `likes` the whole answer is dropped, including the `dislikes` it does carry, so the
    // row keeps 2 and not 9.
    h.server.answerCommand("addDisLike", counts({ { "dislikes", "9" } }));
    thread->dislikeBtnClicked(0);
    ASSERT_TRUE(settle());
    EXPECT_EQ(field(0, "dislikes"), "2");
    h.server.answerCommand("addlike", ScriptedAnswer::json("{}", 500));
    thread->likeBtnClicked(0);
    ASSERT_TRUE(settle());
    // A failed like is silent, unlike a failed comment, edit, deletion or report.
    EXPECT_TRUE(h.shell.alerts.isEmpty());
    EXPECT_TRUE(h.shell.banners.isEmpty());

    thread->likeBtnClicked(1);
    EXPECT_TRUE(alerted(QString(), QStringLiteral("لايمكن عمل اعجاب لتعليقك")));
    thread->dislikeBtnClicked(1);
    EXPECT_TRUE(alerted(QString(), QStringLiteral("لايمكن عمل عدم اعجاب لتعليقك")));
    // Both likes and both dislikes were sent for row 0. The clicks on the account's own row were
    // refused before any request.
    EXPECT_EQ(sent("addlike").size(), 2);
    EXPECT_EQ(sent("addDisLike").size(), 2);

    // The title's thread likes the same way.
    openTitle();
    h.server.answerCommand("addlike", counts({ { "likes", "8" }, { "dislikes", "1" } }));
    thread->likeBtnClicked(2);
    ASSERT_TRUE(settle());
    EXPECT_EQ(field(2, "likes"), "8");
}

// ---- Signed out and offline -------------------------------------------------------------------

TEST_F(ActionsTest, SignedOutEveryActionOnlySaysSignInFirst)
{
    const QJsonValue removed(QJsonValue::Undefined);
    // The thread is already open when the account goes, and accountId() turns empty at once, so
    // these checks don't rest on the account it was opened with.
    h.preferences.apply({ { PreferenceKeys::Login, removed }, { PreferenceKeys::userid, removed } });
    EXPECT_EQ(thread->accountId(), QString());
    // Deleting and reporting put their question even when signed out, and the sign-in alert
    // follows its confirmation. That is why those two entries press a button.
    const std::pair<const char*, std::function<void()>> actions[] = {
        { "write", [&] { thread->editDraft("abcd"); thread->addComment(); } },
        { "like", [&] { thread->likeBtnClicked(0); } },
        { "dislike", [&] { thread->dislikeBtnClicked(0); } },
        { "edit", [&] { thread->handleEditCommentsButton(1); } },
        { "delete", [&] { thread->handleDeleteComentsButton(1); h.shell.press(QStringLiteral("موافق")); } },
        { "report", [&] { thread->handleReportButton(0); h.shell.press(QStringLiteral("موافق")); } },
    };
    const qsizetype before = h.server.requestCount();
    for (const auto& [name, act] : actions) {
        SCOPED_TRACE(name);
        forgetAlerts();
        act();
        // After the question, where there is one.
        ASSERT_FALSE(h.shell.alerts.isEmpty());
        const Shell::Alert& said = h.shell.alerts.constLast();
        EXPECT_EQ(said.title, kSignInFirst);
        EXPECT_EQ(said.message, QString());
        ASSERT_EQ(said.actions.size(), 1);
        EXPECT_EQ(said.actions.first().title, QStringLiteral("موافق"));
        // Counts the sign-in alerts alone, since the question may be on record too; the message
        // must appear exactly once per action.
        EXPECT_EQ(std::count_if(h.shell.alerts.cbegin(), h.shell.alerts.cend(),
                      [](const Shell::Alert& alert) { return alert.title == kSignInFirst; }),
            1);
        h.shell.press(QStringLiteral("موافق"));
    }
    // Gives a request that was sent by mistake time to reach the server before the count is
    // compared.
    TestHttpServer::settle();
    EXPECT_EQ(h.server.requestCount(), before);

    // Signed in with "YES" but no account id is still signed out.
    h.preferences.write(PreferenceKeys::Login, "YES");
    forgetAlerts();
    thread->likeBtnClicked(0);
    EXPECT_TRUE(alerted(kSignInFirst, QString()));

    // Writing checks the account first, liking the connection first.
    h.connectivity.setConnected(false);
    forgetAlerts();
    thread->editDraft("abcd");
    thread->addComment();
    thread->likeBtnClicked(0);
    ASSERT_EQ(h.shell.alerts.size(), 2);
    EXPECT_EQ(h.shell.alerts.at(0).title, kSignInFirst);
    EXPECT_EQ(h.shell.alerts.at(1).title, kNoConnection);
}

} // namespace
