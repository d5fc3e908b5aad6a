/*
 * Drives a comment thread by direct calls and checks the requests it sends, the rows it holds and
 * the dialogs the shell records. Answers are scripted before a screen opens, because opening one
 * with comments on already asks for the first page. A call that causes a request is usually
 * followed by settle(), after which rows, offsets and status can be read; a check placed before
 * settle() is about what the thread does at once. Requests and alerts pile up during a test, so
 * clearRequests() and forgetAlerts() mark where a new count begins.
 */
#include "CommentFixture.h"
#include "support/AlertTexts.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace {

// ---- Paging -----------------------------------------------------------------------------

struct PagingCase {
    // Becomes the suffix of the test's name, so it must be unique and hold nothing but letters,
    // digits and underscores, as googletest demands.
    const char* name;
    QList<int> pages; // comments served at offsets 0, 20, 40...
    QList<int> built; // rows built, in order (each waits for the answers it caused)
    QList<int> offsets; // every page request, the first included
    int loaded; // comments in the list at the end
    // Set by a further page of fewer than 20; a short first page leaves it false until a further
    // page is asked for.
    bool ended; // the end flag at the end
};

// CommentTest brings the server and the screens, WithParamInterface brings GetParam(); TEST_P
// needs both in one class.
class PagingTest : public CommentTest, public ::testing::WithParamInterface<PagingCase> { };

// Only the third row from the end asks, once per time it is built, until a short further page.
TEST_P(PagingTest, TheThirdRowFromTheEndAsksForTheNextPage)
{
    const PagingCase& c = GetParam();
    // Has to come before openEpisode(), which sends the request for offset 0 and waits for its
    // answer.
    servePages(c.pages);
    openEpisode();
    for (const int row : c.built) {
        thread->rowBuilt(row);
        // The row that asks depends on the current count, so an answer must be in the list before
        // the next row is built: with 20 rows it is row 17, with 40 it is row 37.
        ASSERT_TRUE(settle());
    }
    EXPECT_EQ(offsets(), c.offsets);
    EXPECT_EQ(thread->jsonData()->count(), c.loaded);
    EXPECT_EQ(thread->reachEndOfItems(), c.ended);
    // offs() is the offset of the latest request, not of the next one: after requests for 0, 20
    // and 40 it is 40, although 59 comments are loaded.
    EXPECT_EQ(thread->offs(), c.offsets.last());
}

// The asking row is count - 3. With 59 rows that is row 56, which stays silent because the page of
// 19 has ended the thread, so the fourth page is not fetched. Offsets grow by 20 whatever a page
// held: after a first page of 19 the next request is for 20, not 19. With two rows or none, count
// - 3 is negative and matches no row.
INSTANTIATE_TEST_SUITE_P(Pages, PagingTest,
    ::testing::Values(
        // Rows 0-16 and 18-19 ask nothing; row 17 asks for offset 20.
        PagingCase { "first20", { 20, 20 }, { 0, 1, 5, 16, 18, 19, 17 }, { 0, 20 }, 40, false },
        // A further page of 20 keeps paging on (row 37 asks for 40); 19 ends it.
        PagingCase { "further20then19", { 20, 20, 19, 20 }, { 17, 37, 56, 55, 58 }, { 0, 20, 40 }, 59, true },
        // A first page of 19 does not end the thread: its row 16 asks and the empty page ends it.
        PagingCase { "first19", { 19 }, { 16, 16, 15 }, { 0, 20 }, 19, true },
        // A first page of 3: its row 0 is the third from the end.
        PagingCase { "first3", { 3 }, { 1, 2, 0, 0 }, { 0, 20 }, 3, true },
        // Fewer than three never ask.
        PagingCase { "first2", { 2 }, { 0, 1 }, { 0 }, 2, false },
        PagingCase { "first0", {}, { 0 }, { 0 }, 0, false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommentTest, TheFirstPageAsksForTheEpisodeOrTheTitleNewestFirst)
{
    // The handler answers both getComments and getAnimeComments, so one script serves the two
    // screens opened here.
    servePages({ 2 });
    openEpisode();
    // Stops the test if nothing was sent, since first() must not be called on an empty list.
    ASSERT_EQ(sent("getComments").size(), 1);
    // The pairs are expected in alphabetical order of their names, and orderBy=3 is the order a
    // thread starts with.
    EXPECT_EQ(sent("getComments").first().body, "command=getComments&epID=9051&offset=0&orderBy=3");
    EXPECT_EQ(thread->jsonData()->count(), 2);
    EXPECT_FALSE(h.shell.log.contains("progress:show")) << "pages load without the overlay";
    EXPECT_FALSE(h.shell.networkActivity());

    openTitle();
    ASSERT_EQ(sent("getAnimeComments").size(), 1);
    EXPECT_EQ(sent("getAnimeComments").first().body, "animeID=412&command=getAnimeComments&offset=0&orderBy=3");
    // The title's details are asked for before its comments.
    const auto& all = h.server.requests();
    // If the details were not requested, this stays at cend(), which is not before the comments'
    // position, so the comparison below fails in that case too.
    const auto detailsAt = std::find_if(all.cbegin(), all.cend(), [](const auto& r) { return r.command() == "getAnimeDetails"; });
    const auto commentsAt = std::find_if(all.cbegin(), all.cend(), [](const auto& r) { return r.command() == "getAnimeComments"; });
    EXPECT_LT(detailsAt, commentsAt);
}

TEST_F(CommentTest, AppendingAPageInsertsRowsAndNeverResetsTheList)
{
    servePages({ 20, 20 });
    openEpisode();
    // Checks the model's consistency on every change it signals and aborts on the first breach. It
    // is attached after the first page, as are the two spies, so they see the second page alone.
    QAbstractItemModelTester tester(thread->jsonData(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(thread->jsonData(), &QAbstractItemModel::modelReset);
    QSignalSpy inserted(thread->jsonData(), &QAbstractItemModel::rowsInserted);
    thread->rowBuilt(17);
    ASSERT_TRUE(settle());
    EXPECT_EQ(resets.size(), 0);
    ASSERT_EQ(inserted.size(), 1);
    // Arguments 1 and 2 of rowsInserted are the first and last new row, both inclusive: 20
    // comments after the first 20 give 20 and 39.
    EXPECT_EQ(inserted.first().at(1).toInt(), 20);
    EXPECT_EQ(inserted.first().at(2).toInt(), 39);
    EXPECT_EQ(field(20, "content"), QStringLiteral("تعليق 20"));
}

// ---- Order sheet ------------------------------------------------------------------------------

TEST_F(CommentTest, AnOrderEmptiesTheListAndPagesAgainFromTheStart)
{
    // Two further pages are loaded first, so that offs() stands at 40 and a restart from 0 can be
    // told from simply carrying on.
    servePages({ 20, 20, 20 });
    openEpisode();
    thread->rowBuilt(17);
    ASSERT_TRUE(settle());
    thread->rowBuilt(37);
    ASSERT_TRUE(settle());
    ASSERT_EQ(thread->offs(), 40);

    thread->handleFilterButton();
    const Shell::Sheet* sheet = h.shell.pendingSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title, QStringLiteral("عرض التعليقات حسب "));
    QStringList titles;
    for (const auto& action : sheet->actions)
        titles.append(action.title);
    // The position in this list matches the orderBy value sent: the entry at 1 sends 1 and the
    // entry at 2 sends 2, as checked below. Moving an entry would have to keep that pairing.
    EXPECT_EQ(titles, (QStringList { "إلغاء", "الأكثر إعجاب", "الأقدم", "الأحدث" }));
    EXPECT_EQ(sheet->actions.first().style, Shell::Action::Style::Cancel);
    EXPECT_FALSE(sheet->anchor) << "a popover only on wide windows";

    // Drops the requests for 0, 20 and 40 made under the first order, so offsets() below lists
    // those of the new order alone.
    h.server.clearRequests();
    ASSERT_TRUE(h.shell.press("الأقدم"));
    // Emptied at once; the placeholder row says it is loading.
    EXPECT_EQ(thread->jsonData()->count(), 0);
    // Read before settle(), so this is the state between the press and the answer.
    EXPECT_EQ(thread->status(), QStringLiteral("جاري تحميل التعليقات"));
    EXPECT_EQ(thread->orderCommentsBy(), 2);
    ASSERT_TRUE(settle());
    EXPECT_EQ(thread->jsonData()->count(), 20);
    thread->rowBuilt(17);
    ASSERT_TRUE(settle());
    // Row 17 asks for 20 and not for 60, so the offset went back to 0 together with the list.
    EXPECT_EQ(offsets(), (QList<int> { 0, 20 }));
    EXPECT_EQ(h.server.lastRequest().formValue("orderBy"), "2");

    // The order in force is loaded again all the same; cancelling does nothing.
    thread->handleFilterButton();
    // Had cancelling sent a request, the list of offsets below would hold one more entry than the
    // single 0 added by the second press.
    ASSERT_TRUE(h.shell.press("إلغاء"));
    thread->handleFilterButton();
    ASSERT_TRUE(h.shell.press("الأقدم"));
    ASSERT_TRUE(settle());
    EXPECT_EQ(offsets(), (QList<int> { 0, 20, 0 }));
    EXPECT_EQ(thread->offs(), 0);
    thread->handleFilterButton();
    ASSERT_TRUE(h.shell.press("الأكثر إعجاب"));
    ASSERT_TRUE(settle());
    EXPECT_EQ(h.server.lastRequest().formValue("orderBy"), "1");

    // On a wide window the sheet points below the header panel.
    episode->rotate(800);
    // The height feeds the anchor: a panel of 210 puts the arrow's point at y = 310.
    thread->setHeaderPanelHeight(210);
    thread->handleFilterButton();
    // The shell keeps earlier sheets in its list, so the newest one is the last.
    ASSERT_TRUE(h.shell.sheets.last().anchor);
    EXPECT_EQ(h.shell.sheets.last().anchor->point, QPointF(0, 310));
    EXPECT_EQ(h.shell.sheets.last().anchor->arrow, Shell::Anchor::Arrow::Up);
}

TEST_F(CommentTest, APageOfAnEarlierOrderIsNotAppendedToTheNewOne)
{
    // This script serves the opening; the handler set below replaces it before the further page is
    // asked for.
    servePages({ 20, 20 });
    openEpisode();
    // The next page is slow; the user picks another order meanwhile.
    h.server.setHandler([](const RecordedRequest& request) -> std::optional<ScriptedAnswer> {
        if (request.command() != "getComments")
            return std::nullopt;
        const bool further = request.formValue("offset") != "0";
        // The further page is numbered from 500, so its comments could not be mistaken for those
        // of the first page, numbered from 0.
        ScriptedAnswer answer = ScriptedAnswer::json(page(further ? 500 : 0, 20));
        answer.delayMs = further ? 300 : 0;
        return answer;
    });
    // There is deliberately no settle() between this and the press: the request for offset 20 must
    // still be unanswered when the order changes.
    thread->rowBuilt(17);
    thread->handleFilterButton();
    ASSERT_TRUE(h.shell.press("الأقدم"));
    ASSERT_TRUE(settle());
    // Outlasts the 300 ms delay. settle() may return earlier if the thread has given up the old
    // request, and a late answer must have had its chance to do harm before the count is read.
    TestHttpServer::settle(400);
    EXPECT_EQ(thread->jsonData()->count(), 20);
    EXPECT_EQ(field(0, "content"), QStringLiteral("تعليق 0"));
}

// ---- Messages and failures ------------------------------------------------------------------

TEST_F(CommentTest, TheMessageRowFollowsTheFirstPage)
{
    // Loading, then none.
    servePages({});
    // An empty list of pages makes the handler answer offset 0 with no comments, which is a
    // success and not a failure.
    openTitle();
    EXPECT_EQ(thread->status(), QStringLiteral("لاتوجد تعليقات"));
    EXPECT_EQ(thread->jsonData()->count(), 0);

    // A failed first page leaves "loading" and shows nothing.
    h.server.setHandler({});
    h.server.answerCommand("getAnimeComments", ScriptedAnswer::json("{}", 500));
    // Clears what the first opening may have raised, so that the count of 0 below speaks for the
    // second opening.
    forgetAlerts();
    openTitle();
    EXPECT_EQ(thread->status(), QStringLiteral("جاري تحميل التعليقات"));
    EXPECT_EQ(h.shell.alerts.size(), 0) << "the details answer is fine; the comments say nothing";

    // Offline: the alert and "no connection".
    h.connectivity.setConnected(false);
    // Offline the call finishes at once, with status and alert set before it returns, so no
    // settle() is needed.
    thread->getComments();
    EXPECT_EQ(thread->status(), QStringLiteral("لايوجد اتصال"));
    EXPECT_TRUE(alerted(kNoConnection, QString()));
}

TEST_F(CommentTest, AFurtherPageOfflineAlertsKeepsTheListAndStillAdvances)
{
    servePages({ 20, 20 });
    openEpisode();
    h.connectivity.setConnected(false);
    thread->rowBuilt(17);
    EXPECT_TRUE(alerted(kNoConnection, QString()));
    // The offset moves when a page is asked for, not when it arrives.
    EXPECT_EQ(thread->offs(), 20);
    EXPECT_EQ(thread->jsonData()->count(), 20);
    EXPECT_EQ(thread->status(), QStringLiteral("جاري تحميل التعليقات")) << "the message stays";
    // A failing further page shows nothing either.
    h.connectivity.setConnected(true);
    h.server.setHandler({});
    h.server.answerCommand("getComments", ScriptedAnswer::json("{}", 503));
    forgetAlerts();
    // The list still has 20 rows, so row 17 is still third from the end and asks again, this time
    // for offset 40.
    thread->rowBuilt(17);
    ASSERT_TRUE(settle());
    EXPECT_EQ(thread->offs(), 40);
    EXPECT_TRUE(h.shell.alerts.isEmpty());
    EXPECT_FALSE(h.shell.networkActivity());
}

// Markup stays text, wrong kinds read as empty, and a page that is not a list ends the paging
// instead of asking (and alerting) again and again.
TEST_F(CommentTest, BadRecordsAreShownAsTextOrEmptyAndABadPageEndsThePaging)
{
    QJsonArray first;
    for (int n = 0; n < 20; ++n)
        first.append(comment(n));
    // Records 0 and 1 are the odd ones. Record 0 has markup in its texts, an object, an array and
    // a boolean where text belongs, and no userID at all; record 1 is not an object.
    first[0] = QJsonObject { { "id", "1" }, { "username", "<b>x</b><script>alert(1)</script>" },
        { "content", "<img src=x onerror=alert(1)>" }, { "time", QJsonObject { { "t", 1 } } },
        { "likes", QJsonArray { 1 } }, { "dislikes", true } };
    first[1] = QStringLiteral("not a record");
    h.server.answerCommand("getComments", ScriptedAnswer::json(QJsonObject { { "result", first } }));
    openEpisode();
    JsonListModel* list = thread->jsonData();
    // Record 1 is dropped, leaving 19 of 20 rows; record 0 keeps its place as row 0, which the
    // role checks rely on.
    ASSERT_EQ(list->count(), 19) << "only records are rows";
    const auto role = [list](const char* name) {
        // Reads through the role names, as a QML delegate does, by looking up the role number that
        // belongs to a name.
        return list->data(list->index(0), list->roleNames().key(name)).toString();
    };
    EXPECT_EQ(role("username"), QStringLiteral("<b>x</b><script>alert(1)</script>"));
    EXPECT_EQ(role("content"), QStringLiteral("<img src=x onerror=alert(1)>"));
    EXPECT_EQ(role("time"), QString());
    EXPECT_EQ(role("likes"), QString());
    EXPECT_EQ(role("dislikes"), QString());
    EXPECT_EQ(role("userID"), QString());

    // As a first page, an object or a string under "result" counts as an empty thread, not as a
    // failure, which would have left the loading message.
    for (const QByteArray& body : { QByteArray(R"({"result":{"id":"1"}})"), QByteArray(R"({"result":"x"})") }) {
        SCOPED_TRACE(body.toStdString());
        h.server.answerCommand("getComments", ScriptedAnswer::json(body));
        forgetAlerts();
        thread->handleFilterButton();
        // Picking an order is a way to load the first page again on the same screen, even when
        // that order is already in force.
        ASSERT_TRUE(h.shell.press("الأحدث"));
        ASSERT_TRUE(settle());
        EXPECT_EQ(thread->status(), QStringLiteral("لاتوجد تعليقات"));
    }
    h.server.answerCommand("getComments", ScriptedAnswer::json(QJsonObject { { "result", first } }));
    thread->handleFilterButton();
    ASSERT_TRUE(h.shell.press("الأحدث"));
    ASSERT_TRUE(settle());
    h.server.answerCommand("getComments", ScriptedAnswer::json(R"({"result":"nothing more"})"));
    h.server.clearRequests();
    // 19 rows are loaded, so the third from the end is row 16.
    thread->rowBuilt(16);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(thread->reachEndOfItems());
    thread->rowBuilt(16);
    ASSERT_TRUE(settle());
    // The second rowBuilt(16) sent nothing, because the bad page had set the end flag.
    EXPECT_EQ(offsets().size(), 1);
    EXPECT_TRUE(h.shell.alerts.isEmpty());
}

TEST_F(CommentTest, AdministratorsAreTheIntegerOne)
{
    struct Case {
        const char* text;
        bool admin;
    };
    // The text is read as a number that must equal 1. A leading blank, plus sign or zero and a
    // fraction of .0 are accepted; "10" and "-1" are other numbers, and "x1" and "true" do not
    // start with one.
    for (const Case& c : { Case { "1", true }, Case { " 1", true }, Case { "01", true }, Case { "1.0", true },
             Case { "+1", true }, Case { "0", false }, Case { "", false }, Case { "10", false }, Case { "-1", false },
             Case { "x1", false }, Case { "true", false } }) {
        EXPECT_EQ(CommentThread::isAdmin(QString::fromLatin1(c.text)), c.admin) << c.text;
    }
}

// ---- Rules ----------------------------------------------------------------------------------

TEST_F(CommentTest, TheRulesShowOnlyWhenTheServerSaysTrue)
{
    openTitle();
    h.server.answerCommand("getCommentsRuls", verdict("true", "قوانين", "١- احترم الآخرين"));
    thread->handleInfoButton();
    // Unlike the loading of pages, this request shows the progress overlay from the press until
    // the answer.
    EXPECT_TRUE(h.shell.progressVisible());
    ASSERT_TRUE(settle());
    EXPECT_FALSE(h.shell.progressVisible());
    EXPECT_TRUE(alerted(QStringLiteral("قوانين"), QStringLiteral("١- احترم الآخرين")));
    EXPECT_EQ(sent("getCommentsRuls").first().body, "command=getCommentsRuls");

    forgetAlerts();
    // The answer still carries the default title and message, so the missing alert is due to the
    // status alone.
    h.server.answerCommand("getCommentsRuls", verdict("false"));
    thread->handleInfoButton();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(h.shell.alerts.isEmpty());

    h.server.answerCommand("getCommentsRuls", ScriptedAnswer::json("{}", 500));
    thread->handleInfoButton();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(alerted(QString(), QStringLiteral("حدث خطأ يرجى المحاولة مرة أخرى")));

    h.connectivity.setConnected(false);
    thread->handleInfoButton();
    EXPECT_TRUE(alerted(kNoConnection, QString()));
    // Four presses but three requests: the one made offline stops at the alert.
    EXPECT_EQ(sent("getCommentsRuls").size(), 3);
}

// ---- The screens ------------------------------------------------------------------------------

TEST_F(CommentTest, ThePromptRowLoadsTheEpisodeThreadOnce)
{
    servePages({ 1 });
    // Created directly because openEpisode() turns enableComments on, and then the thread would
    // load without the prompt row being chosen.
    episode = h.create<EpisodeScreen>(QStringLiteral("EPDetails"),
        { { "epID", "9051" }, { "animeID", "412" }, { "animeName", "x" }, { "epName", "y" } });
    ScreenFixture::show(*episode);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(sent("getComments").isEmpty());
    episode->selectRow(0);
    EXPECT_EQ(episode->thread()->status(), QStringLiteral("جاري تحميل التعليقات"));
    ASSERT_TRUE(settle());
    // The second choice comes after the first answer is in, so it is the loaded thread, not a
    // pending request, that must not be fetched again.
    episode->selectRow(0);
    ASSERT_TRUE(settle());
    EXPECT_EQ(sent("getComments").size(), 1);
    EXPECT_EQ(episode->thread()->jsonData()->count(), 1);
}

TEST_F(CommentTest, TheBarIsOfferedByHowTheScreenWasOpenedAndGoesWithItsDraft)
{
    // An episode opened without writing (from a notification) has no bar.
    openEpisode(0);
    EXPECT_FALSE(thread->barShown());
    openEpisode(1);
    EXPECT_TRUE(thread->barShown());
    h.preferences.setFlag(PreferenceKeys::showRuls, true);
    thread->editDraft("abc");
    EXPECT_TRUE(thread->sendEnabled());
    // Attached after editDraft(), so the one signal counted is the clearing done when the screen
    // is hidden.
    QSignalSpy cleared(thread, &CommentThread::draftReplaced);
    ScreenFixture::hide(*episode);
    EXPECT_FALSE(thread->barShown());
    EXPECT_EQ(cleared.size(), 1);
    ScreenFixture::show(*episode);
    EXPECT_TRUE(thread->barShown());
    // The bar comes back with the screen, but the draft does not: it was emptied on hiding, and
    // sending is off with it.
    EXPECT_FALSE(thread->sendEnabled());
    EXPECT_EQ(thread->draft(), QString());

    // The title's screen always has one, and listens to no routed notification.
    openTitle();
    // openTitle() passes no enableWriteComment and points thread at the title's own thread, so the
    // bar here does not depend on that parameter.
    EXPECT_TRUE(thread->barShown());
    EXPECT_TRUE(title->routes() == Screen::Routes {});
}

} // namespace
