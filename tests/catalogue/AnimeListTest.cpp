/*
 * Runs the anime list screen against a scripted test server and checks what it sends, shows and
 * presents. A test scripts answers by command name, writes the preferences that stand for a choice
 * made in the pickers, then opens the screen and waits until no request is in flight. The
 * fixture's helpers then read back the request bodies, the row ids and the marked ids, while the
 * recording shell holds alerts and presentations. A new screen first asks for getAllAnime, and a
 * valid pending command adds a second request and is removed from the preferences. One further
 * test compares the keyword search directly with Qt's own case-insensitive search.
 */
#include "ScreenFixture.h"

#include "core/PreferenceKeys.h"
#include "ui/JsonListModel.h"
#include "ui/RowSubsetModel.h"
#include "catalogue/AnimeListScreen.h"
#include "protocol/KeywordSearch.h"
#include "library/ListKind.h"
#include "support/AlertTexts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kFirstTitle = QStringLiteral("قائمة الأنمي");
// Undefined differs from JSON null: the pending test skips the write for Undefined, but would pass
// a null on to the preferences.
const QJsonValue kNone(QJsonValue::Undefined);

// Builds one record as the server would send it. The keywords are a QJsonValue rather than a
// string so that tests can pass null or a number. The year is a JSON number, and the image address
// stays on the local machine.
QJsonObject listedAnime(const QString& id, const QJsonValue& keywords)
{
    return { { "id", id }, { "name", QStringLiteral("أنمي ") + id }, { "status", QStringLiteral("مكتمل") },
        { "year", 2020 }, { "image", QStringLiteral("http://127.0.0.1:1/") + id + QStringLiteral(".jpg") },
        { "keywords", keywords } };
}

// Ids run upwards from firstId and each keyword is "k" plus the id, so listAnswer(3, 10) gives ids
// 10, 11, 12 with keywords k10, k11, k12. Distinct ranges let a test tell which answer filled the
// table, and the shared "k1" prefix serves the search tests.
QJsonObject listAnswer(int count, int firstId = 1)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(listedAnime(QString::number(firstId + i), QStringLiteral("k%1").arg(firstId + i)));
    return { { "result", list } };
}

// Shared by the plain tests and the parameterised suites. Answers and preferences have to be set
// before open() or reappear(), because the screen sends its requests while it is being shown.
class AnimeListTest : public ::testing::Test {
protected:
    void answer(const QString& command, const QJsonObject& body)
    {
        h.server.answerCommand(command, ScriptedAnswer::json(body));
    }
    // Waits for the running requests, then gives the event loop a further moment and checks again,
    // so a request started late by the screen makes this return false instead of slipping past the
    // test.
    bool settle()
    {
        const bool done = ScreenFixture::waitFor([this] { return h.api.inFlight() == 0; }, 10000);
        TestHttpServer::settle(30);
        return done && h.api.inFlight() == 0;
    }
    // A failed ASSERT leaves only this helper, not the calling test. Calling open() again builds a
    // second screen and then destroys the first, since the assignment to the unique_ptr happens
    // after create() returns.
    void open()
    {
        list = h.create<AnimeListScreen>(QStringLiteral("animeListView"));
        ASSERT_TRUE(list);
        ScreenFixture::show(*list);
        ASSERT_TRUE(settle());
    }
    // The list leaves the display (a details screen or the pickers over it) and comes back.
    void reappear()
    {
        ScreenFixture::hide(*list);
        ScreenFixture::show(*list);
        ASSERT_TRUE(settle());
    }
    // Bodies of the recorded requests in order of arrival, for whatever command, so the size also
    // shows whether an action sent anything.
    [[nodiscard]] QStringList listBodies() const
    {
        QStringList bodies;
        for (const auto& request : h.server.requests())
            bodies.append(QString::fromUtf8(request.body));
        return bodies;
    }
    // The ids the table shows, in order.
    [[nodiscard]] QStringList shownIds() const
    {
        QStringList ids;
        RowSubsetModel* rows = list->rows();
        const int role = rows->roleNames().key("id");
        for (int row = 0; row < rows->rowCount(); ++row)
            ids.append(rows->index(row).data(role).toString());
        return ids;
    }
    // Covers the shown rows only: a marked record that the search hides is missing from the
    // result.
    [[nodiscard]] QStringList markedIds() const
    {
        QStringList ids;
        RowSubsetModel* rows = list->rows();
        const int id = rows->roleNames().key("id");
        for (int row = 0; row < rows->rowCount(); ++row) {
            if (rows->index(row).data(RowSubsetModel::MarkedRole).toBool())
                ids.append(rows->index(row).data(id).toString());
        }
        return ids;
    }
    // Both calls matter: text alone leaves the whole list on show until the search is active.
    void search(const QString& text)
    {
        list->setSearchActive(true);
        list->updateSearchResults(text);
    }

    ScreenFixture h;
    // Declared after the fixture so that it is destroyed first, while the server, preferences and
    // shell it was created with still exist.
    std::unique_ptr<AnimeListScreen> list;
};

// ---- The list chosen in the pickers ---------------------------------------------------

struct PendingCase {
    // Becomes part of the test's name, so it must be unique in the suite and made of characters
    // GoogleTest accepts there, which rules out spaces.
    const char* label;
    QString command;
    QJsonValue name; // undefined: none stored
    const char* body; // of the second request
    // A fixed text for commands that take no name, and the chosen name itself for those that do.
    QString title;
    // True for a command that takes no name: getMost with "2019" stored neither sends that name
    // nor removes it.
    bool nameLeft; // `name` still stored afterwards
};

class AnimeListPendingTest : public AnimeListTest, public ::testing::WithParamInterface<PendingCase> { };

TEST_P(AnimeListPendingTest, ANewListSendsTheFirstListThenThePendingChoiceAndConsumesIt)
{
    const PendingCase& c = GetParam();
    // Has to be stored before open(), as the screen looks for a pending choice when it appears.
    h.preferences.write(PreferenceKeys::command, c.command);
    if (!c.name.isUndefined())
        h.preferences.write(PreferenceKeys::name, c.name);
    open();

    // The whole list is compared, so the order counts as well: the first list is requested even
    // though a choice is already waiting. Parameters are expected in alphabetical order, with no
    // name parameter unless the command takes one.
    EXPECT_EQ(listBodies(),
        (QStringList {
            QStringLiteral("cmode=0&command=getAllAnime&hiddenMode=0"), QString::fromUtf8(c.body) }));
    EXPECT_EQ(list->title(), c.title);
    EXPECT_FALSE(h.preferences.isSet(PreferenceKeys::command));
    EXPECT_EQ(h.preferences.isSet(PreferenceKeys::name), c.nameLeft);

    // Consumed: coming back from a details screen loads nothing.
    reappear();
    EXPECT_EQ(listBodies().size(), 2);
}

// Names are sent as percent-encoded UTF-8. A space becomes %20, and the plus of "+13" becomes %2B
// because a bare plus in a form body would be read as a space. In the last case {} makes a null
// value, not an undefined one, so the write still takes place and the request carries "name=" with
// nothing after it.
INSTANTIATE_TEST_SUITE_P(Commands, AnimeListPendingTest,
    ::testing::Values(
        PendingCase { "getAllAnime", "getAllAnime", kNone, "cmode=0&command=getAllAnime&hiddenMode=0",
            QStringLiteral("الترتيب الابجدي"), false },
        PendingCase { "getByRank", "getByRank", kNone, "cmode=0&command=getByRank&hiddenMode=0",
            QStringLiteral("التقييم العالمي"), false },
        PendingCase { "getMostWithAStaleName", "getMost", QStringLiteral("2019"),
            "cmode=0&command=getMost&hiddenMode=0", QStringLiteral("الاعلى مشاهدة"), true },
        PendingCase { "getByContinue", "getByContinue", kNone, "cmode=0&command=getByContinue&hiddenMode=0",
            QStringLiteral("مستمر"), false },
        PendingCase { "getByFinished", "getByFinished", kNone, "cmode=0&command=getByFinished&hiddenMode=0",
            QStringLiteral("مكتمل"), false },
        PendingCase { "getAllMovies", "getAllMovies", kNone, "cmode=0&command=getAllMovies&hiddenMode=0",
            QStringLiteral("افلام الانمي"), false },
        PendingCase { "getByYear", "getByYear", QStringLiteral("2019"),
            "cmode=0&command=getByYear&hiddenMode=0&name=2019", QStringLiteral("2019"), false },
        PendingCase { "getBySeason", "getBySeason", QStringLiteral("ربيع"),
            "cmode=0&command=getBySeason&hiddenMode=0&name=%D8%B1%D8%A8%D9%8A%D8%B9", QStringLiteral("ربيع"),
            false },
        PendingCase { "getByGenresTwoNames", "getByGenres", QStringLiteral("Drama Action"),
            "cmode=0&command=getByGenres&hiddenMode=0&name=Drama%20Action", QStringLiteral("Drama Action"),
            false },
        PendingCase { "getByAge", "getByAge", QStringLiteral("+13"),
            "cmode=0&command=getByAge&hiddenMode=0&name=%2B13", QStringLiteral("+13"), false },
        // A filtered list chosen without a name asks with an empty one.
        PendingCase { "getByYearWithoutName", "getByYear", {},
            "cmode=0&command=getByYear&hiddenMode=0&name=", QString(), false }),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(AnimeListTest, FirstListIsTheAlphabeticalOneUnderTheScreensOwnTitle)
{
    answer(QStringLiteral("getAllAnime"), listAnswer(3));
    open();
    EXPECT_EQ(listBodies(), QStringList { QStringLiteral("cmode=0&command=getAllAnime&hiddenMode=0") });
    EXPECT_EQ(list->title(), kFirstTitle);
    EXPECT_EQ(shownIds(), (QStringList { "1", "2", "3" }));
}

TEST_F(AnimeListTest, UnknownOrOddCommandsSendNothingAndStayStored)
{
    // One command is a string the screen does not know, the other is not a string at all. Both
    // must be left in place together with the name.
    for (const QJsonValue& command : { QJsonValue(QStringLiteral("getNews")), QJsonValue(7) }) {
        // The server outlives the screen of the previous round, so its record is emptied to let
        // the count below cover the new screen alone.
        h.server.clearRequests();
        h.preferences.write(PreferenceKeys::command, command);
        h.preferences.write(PreferenceKeys::name, QStringLiteral("x"));
        open();
        EXPECT_EQ(listBodies().size(), 1) << "only the first list";
        EXPECT_EQ(list->title(), kFirstTitle);
        EXPECT_EQ(h.preferences.read(PreferenceKeys::command), command);
        EXPECT_TRUE(h.preferences.isSet(PreferenceKeys::name));
    }
}

TEST_F(AnimeListTest, RequestValuesAreDerivedAgainAtEachAppearance)
{
    h.preferences.setFlag(PreferenceKeys::hiddenMode, true);
    open();
    EXPECT_EQ(listBodies().last(), QStringLiteral("cmode=0&command=getAllAnime&hiddenMode=1"));

    // Children mode switched on in the settings, then a list chosen.
    h.preferences.setFlag(PreferenceKeys::enableChildrenMode, true);
    // No command is stored at this point, so this appearance must not send anything; the changed
    // flag shows up only in the request made after getByRank is chosen.
    reappear();
    EXPECT_EQ(listBodies().size(), 1) << "a switch alone reloads nothing";
    h.preferences.write(PreferenceKeys::command, QStringLiteral("getByRank"));
    reappear();
    EXPECT_EQ(listBodies().last(), QStringLiteral("cmode=1&command=getByRank&hiddenMode=1"));
    // The list keeps the values it was chosen with.
    list->getData();
    ASSERT_TRUE(settle());
    EXPECT_EQ(listBodies().last(), QStringLiteral("cmode=1&command=getByRank&hiddenMode=1"));
}

// A new list with a choice pending asks for the first list and the chosen one. Each answer is
// held until released, in either order: only the newest request's answer fills the table (or
// shows its failure); the older one ends its overlay and indicator and is dropped.
struct ArrivalCase {
    const char* name;
    QStringList released; // the commands whose answers arrive, in this order
    // HTTP status of the answer; 500 stands for a failed load.
    int allStatus; // of the first list, "getAllAnime"
    int rankStatus; // of the chosen list, "getByRank"
    // Ids expected once both answers have arrived. Empty when the newest request fails, as the
    // older answer must not fill the gap.
    QStringList shown;
    bool alert;
};

class AnimeListArrivalTest : public AnimeListTest, public ::testing::WithParamInterface<ArrivalCase> { };

TEST_P(AnimeListArrivalTest, OnlyTheNewestListRequestFillsTheTable)
{
    const ArrivalCase& c = GetParam();
    // A held answer is kept back by the server until release() names its command, which makes the
    // order of arrival the test's choice rather than a matter of timing.
    const auto held = [](const QJsonObject& body, int status) {
        ScriptedAnswer answer = ScriptedAnswer::json(body, status);
        answer.held = true;
        return answer;
    };
    // The first list has ids 1 and 2, the chosen one 10 to 12, so a row from the wrong answer is
    // recognised by its id.
    h.server.answerCommand(QStringLiteral("getAllAnime"), held(listAnswer(2), c.allStatus));
    h.server.answerCommand(QStringLiteral("getByRank"), held(listAnswer(3, 10), c.rankStatus));
    h.preferences.write(PreferenceKeys::command, QStringLiteral("getByRank"));
    // open() cannot be used here: it waits for no request in flight, which would never come while
    // both answers are held.
    list = h.create<AnimeListScreen>(QStringLiteral("animeListView"));
    ASSERT_TRUE(list);
    ScreenFixture::show(*list);
    ASSERT_TRUE(h.server.waitForRequests(2));
    // Both answers must be waiting before the first release, otherwise the order of arrival would
    // not be settled.
    ASSERT_TRUE(ScreenFixture::waitFor([this] { return h.server.heldCount() == 2; }));
    EXPECT_EQ(h.server.requests().at(0).command(), QStringLiteral("getAllAnime"));
    EXPECT_EQ(h.server.requests().at(1).command(), QStringLiteral("getByRank"));

    for (int i = 0; i < c.released.size(); ++i) {
        ASSERT_TRUE(h.server.release(c.released.at(i)));
        // Two requests are running at the start, so 1 remains after the first release (i = 0) and
        // 0 after the second (i = 1).
        ASSERT_TRUE(ScreenFixture::waitFor([this, i] { return h.api.inFlight() == 1 - i; }));
        // Also checked after the first release, when the other request is still running: the
        // overlay does not wait for the last answer.
        EXPECT_FALSE(h.shell.progressVisible()) << "every answer ends the overlay";
        EXPECT_FALSE(h.shell.networkActivity());
        if (c.released.at(i) == QStringLiteral("getAllAnime")) {
            // If the older answer comes first the table is still empty; if it comes second the
            // table must stay as the newest answer left it. In "newestFailsFirst" that means still
            // empty, although ids 1 and 2 have just arrived.
            EXPECT_EQ(shownIds(), i == 0 ? QStringList {} : c.shown) << "the older list never shows";
        }
    }
    EXPECT_EQ(shownIds(), c.shown);
    EXPECT_EQ(list->title(), QStringLiteral("التقييم العالمي"));
    // Only a failure of the newest request raises an alert, so the two cases where the older one
    // fails expect none. ASSERT is needed because the next step reads the first entry.
    ASSERT_EQ(h.shell.alerts.size(), c.alert ? 1 : 0);
    if (c.alert) {
        EXPECT_EQ(h.shell.alerts.at(0).title, kConnectionError);
    }
}

const QStringList kRanked { "10", "11", "12" };

// The pairs swap the order of arrival for three situations: both succeed, the older fails, the
// newest fails. Each pair must end with the same rows and alerts whichever answer comes first.
INSTANTIATE_TEST_SUITE_P(Orders, AnimeListArrivalTest,
    ::testing::Values(ArrivalCase { "newestLast", { "getAllAnime", "getByRank" }, 200, 200, kRanked, false },
        ArrivalCase { "newestFirst", { "getByRank", "getAllAnime" }, 200, 200, kRanked, false },
        ArrivalCase { "olderFailsFirst", { "getAllAnime", "getByRank" }, 500, 200, kRanked, false },
        ArrivalCase { "olderFailsLast", { "getByRank", "getAllAnime" }, 500, 200, kRanked, false },
        ArrivalCase { "newestFailsFirst", { "getByRank", "getAllAnime" }, 200, 500, {}, true },
        ArrivalCase { "newestFailsLast", { "getAllAnime", "getByRank" }, 200, 500, {}, true }),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Loading ----------------------------------------------------------------------------

TEST_F(AnimeListTest, EveryRowOfALongAnswerIsShownAndEachLoadReturnsToTheTop)
{
    answer(QStringLiteral("getAllAnime"), listAnswer(500));
    open();
    EXPECT_EQ(list->rows()->count(), 500);
    // loads() goes from 1 after opening to 2 after getData(), even though the second answer holds
    // the same 500 rows.
    EXPECT_EQ(list->loads(), 1);
    list->getData();
    ASSERT_TRUE(settle());
    EXPECT_EQ(list->loads(), 2);
}

TEST_F(AnimeListTest, RowsShowTheirTextsWhateverTheKindsAndLeaveOutWhatIsNoRecord)
{
    // Of four entries, null and 7 are dropped because they are not objects, while {"id":"5"} stays
    // although it has nothing but an id, which gives 2 rows. In the first record the numbers 4 and
    // 1999 read as text, the null status and the array image read as empty, and the markup in the
    // name comes through unchanged.
    answer(QStringLiteral("getAllAnime"),
        QJsonDocument::fromJson(
            R"({"result":[{"id":4,"name":"<b>x</b>","status":null,"year":1999,"image":[]},null,7,{"id":"5"}]})")
            .object());
    open();
    ASSERT_EQ(list->rows()->count(), 2);
    const QModelIndex first = list->rows()->index(0);
    const auto roles = list->rows()->roleNames();
    EXPECT_EQ(first.data(roles.key("id")).toString(), QStringLiteral("4"));
    EXPECT_EQ(first.data(roles.key("name")).toString(), QStringLiteral("<b>x</b>"));
    EXPECT_EQ(first.data(roles.key("status")).toString(), QString());
    EXPECT_EQ(first.data(roles.key("year")).toString(), QStringLiteral("1999"));
    EXPECT_EQ(first.data(roles.key("image")).toString(), QString());
}

TEST_F(AnimeListTest, FailedOrOfflineLoadKeepsTheListOnScreen)
{
    answer(QStringLiteral("getAllAnime"), listAnswer(3));
    open();

    // The first list is already on screen when this fails, so the ids 1 to 3 checked below can
    // only come from the earlier load.
    h.server.answerCommand(QStringLiteral("getByYear"), ScriptedAnswer::json("{}", 500));
    h.preferences.write(PreferenceKeys::command, QStringLiteral("getByYear"));
    h.preferences.write(PreferenceKeys::name, QStringLiteral("2001"));
    reappear();
    EXPECT_EQ(shownIds(), (QStringList { "1", "2", "3" }));
    EXPECT_EQ(list->title(), QStringLiteral("2001")) << "the title already names the new list";
    EXPECT_FALSE(h.preferences.isSet(PreferenceKeys::command)) << "consumed even though it failed";
    ASSERT_EQ(h.shell.alerts.size(), 1);
    EXPECT_EQ(h.shell.alerts.last().title, kConnectionError);
    EXPECT_EQ(h.shell.alerts.last().message, QStringLiteral("حدث خطأ يرجى المحاولة مرة أخرى"));
    EXPECT_FALSE(h.shell.progressVisible());

    h.connectivity.setConnected(false);
    // Taken before getData() so that the comparison shows that nothing was sent. There is no
    // settle() in between, because the offline check has to act within the call itself.
    const qsizetype sent = h.server.requestCount();
    list->getData();
    EXPECT_EQ(h.server.requestCount(), sent);
    EXPECT_EQ(h.shell.alerts.last().title, kNoConnection);
    EXPECT_TRUE(h.shell.alerts.last().message.isEmpty());
    EXPECT_EQ(shownIds().size(), 3);
}

// ---- Search -------------------------------------------------------------------------------

struct SearchCase {
    const char* label;
    QString text;
    // Ids of the records expected to remain, in list order.
    QStringList ids;
};

class AnimeListSearchTest : public AnimeListTest, public ::testing::WithParamInterface<SearchCase> { };

TEST_P(AnimeListSearchTest, MatchesKeywordsIgnoringLetterCaseOnly)
{
    // Records 1 and 2 differ in the accent, record 3 mixes Arabic and Latin text, and records 4
    // and 5 have keywords that are not text.
    const QJsonArray records { listedAnime("1", QStringLiteral("Pokémon Adventures بوكيمون")),
        listedAnime("2", QStringLiteral("POKEMON red")), listedAnime("3", QStringLiteral("ون بيس One Piece")),
        listedAnime("4", QJsonValue::Null), listedAnime("5", 42) };
    answer(QStringLiteral("getAllAnime"), { { "result", records } });
    open();

    search(GetParam().text);
    EXPECT_EQ(shownIds(), GetParam().ids);
}

// "pokemon" finds only record 2 and "POKÉMON" only record 1, since letter case is ignored but
// accents are not; "pok" ends before the accent and finds both. "NE pI" matches across the space
// in "One Piece". "4" finds nothing because the number 42 is not turned into text, yet empty text
// still shows records 4 and 5.
INSTANTIATE_TEST_SUITE_P(Texts, AnimeListSearchTest,
    ::testing::Values(SearchCase { "lowerFindsUpper", QStringLiteral("pokemon"), { "2" } },
        SearchCase { "accentMustMatch", QStringLiteral("POKÉMON"), { "1" } },
        SearchCase { "sharedStem", QStringLiteral("pok"), { "1", "2" } },
        SearchCase { "arabic", QStringLiteral("بيس"), { "3" } },
        SearchCase { "middleOfAWord", QStringLiteral("NE pI"), { "3" } },
        SearchCase { "nullOrNumberKeywordsNeverMatch", QStringLiteral("4"), {} },
        SearchCase { "emptyTextShowsAll", QString(), { "1", "2", "3", "4", "5" } }),
    [](const auto& info) { return std::string(info.param.label); });

// The folded keywords must find exactly what a case-insensitive contains() finds, also for letters
// whose folding is not their lower case and for letters beyond the 16-bit range.
TEST(KeywordSearchRules, FindsWhatCaseInsensitiveContainsFinds)
{
    // Includes a final sigma, a dotted capital I, a titlecase digraph, a sharp s, a ligature,
    // full-width letters and Deseret letters, which take two UTF-16 units each.
    const QStringList keywords { QStringLiteral("ΣΟΦΊΑ σοφία ς"), QStringLiteral("İstanbul ǅemal ß"),
        QStringLiteral("𐐀𐐁 deseret"), QStringLiteral("Ａｎｉｍｅ ﬁre"), QStringLiteral("pokémon") };
    const QStringList needles { QStringLiteral("σοφια"), QStringLiteral("ΣΟΦΊΑ"), QStringLiteral("Σ"),
        QStringLiteral("istanbul"), QStringLiteral("i̇stanbul"), QStringLiteral("Ǆemal"), QStringLiteral("ss"),
        QStringLiteral("𐐨𐐩"), QStringLiteral("ａｎｉｍｅ"), QStringLiteral("fi"), QStringLiteral("POKÉMON"),
        QStringLiteral("pokemon") };
    QJsonArray records;
    for (const QString& k : keywords)
        records.append(QJsonObject { { "keywords", k } });
    const KeywordSearch search(records);
    for (const QString& needle : needles) {
        // The expected rows are computed with Qt's contains() and not written out, so the search
        // is tied to Qt's folding whatever that gives for a letter. find() must return record
        // indexes in ascending order: "POKÉMON" gives index 4, while "pokemon" gives none.
        QList<int> expected;
        for (int i = 0; i < keywords.size(); ++i) {
            if (keywords.at(i).contains(needle, Qt::CaseInsensitive))
                expected.append(i);
        }
        EXPECT_EQ(search.find(needle), expected) << needle.toStdString();
    }
}

TEST_F(AnimeListTest, SearchShowsItsResultOnlyWhileActiveWithTextAndFollowsANewList)
{
    answer(QStringLiteral("getAllAnime"), listAnswer(12));
    open();
    // The text is kept while the search is inactive, so switching it on afterwards applies "k1"
    // without the text being set again.
    list->updateSearchResults(QStringLiteral("k1"));
    EXPECT_EQ(shownIds().size(), 12) << "not active yet";
    list->setSearchActive(true);
    // Keywords match anywhere in the text, so "k1" finds k1 and also k10, k11 and k12.
    EXPECT_EQ(shownIds(), (QStringList { "1", "10", "11", "12" }));

    // A new list under the search is searched at once.
    answer(QStringLiteral("getAllAnime"), listAnswer(3, 10));
    list->getData();
    ASSERT_TRUE(settle());
    EXPECT_EQ(shownIds(), (QStringList { "10", "11", "12" }));

    // Clears both the text and the active state, after which the 3 rows of the new list are shown,
    // not the earlier 12.
    list->cancelSearch();
    EXPECT_EQ(list->searchText(), QString());
    EXPECT_FALSE(list->searchActive());
    EXPECT_EQ(shownIds().size(), 3);
}

// ---- Selecting and marks --------------------------------------------------------------------

TEST_F(AnimeListTest, SelectionOpensTheRecordShownInThatRow)
{
    answer(QStringLiteral("getAllAnime"), listAnswer(12));
    open();
    // With no search, row 1 is the second record, id 2. Under "K1" the rows are 1, 10, 11 and 12,
    // so the same row number now means id 10 and row 4 is one past the end.
    list->selectRow(1);
    search(QStringLiteral("K1"));
    list->selectRow(1); // "10" under the search
    list->selectRow(4); // past the result: nothing
    ASSERT_EQ(h.shell.presentations.size(), 2);
    EXPECT_EQ(h.shell.presentations.at(0).inputs.value("animeID"), QStringLiteral("2"));
    // The inputs are compared as a whole, so an extra or missing key fails too. The year is a
    // number in the record but is passed on as text.
    EXPECT_EQ(h.shell.presentations.at(1).inputs,
        (QVariantMap { { "animeID", "10" }, { "animeName", QStringLiteral("أنمي 10") },
            { "status", QStringLiteral("مكتمل") }, { "year", "2020" },
            { "animeImageURL", QStringLiteral("http://127.0.0.1:1/10.jpg") } }));
    EXPECT_EQ(h.shell.presentations.at(1).identifier, QStringLiteral("AnimeDetails"));
    EXPECT_EQ(h.shell.presentations.at(1).kind, RecordingShell::Presentation::Kind::Push);

    h.connectivity.setConnected(false);
    // Row 0 exists, so it is the lost connection that stops the presentation; the count stays at 2
    // and an alert is shown instead.
    list->selectRow(0);
    EXPECT_EQ(h.shell.presentations.size(), 2);
    EXPECT_EQ(h.shell.alerts.last().title, kNoConnection);
}

TEST_F(AnimeListTest, MarksFollowTheLibraryAtEachAppearanceAndANewList)
{
    h.library.addToList(QStringLiteral("2"), ListKind::Favourites);
    answer(QStringLiteral("getAllAnime"), listAnswer(4));
    open();
    EXPECT_EQ(markedIds(), QStringList { "2" });

    // Added to another list on a details screen, then back.
    h.library.addToList(QStringLiteral("4"), ListKind::Watched);
    // A change in the library does not reach a list already on display; the mark for id 4 appears
    // only with the next appearance.
    EXPECT_EQ(markedIds(), QStringList { "2" });
    reappear();
    EXPECT_EQ(markedIds(), (QStringList { "2", "4" }));
    EXPECT_EQ(h.server.requestCount(), 1) << "marks need no request";

    // Another list: its rows get their marks from the same ids.
    answer(QStringLiteral("getByRank"), { { "result", QJsonArray { listedAnime("4", ""), listedAnime("9", "") } } });
    h.preferences.write(PreferenceKeys::command, QStringLiteral("getByRank"));
    reappear();
    EXPECT_EQ(markedIds(), QStringList { "4" });
    // Both records have empty keywords, so "x" matches no row, and with no rows shown there are no
    // marks to read.
    search(QStringLiteral("x"));
    EXPECT_TRUE(markedIds().isEmpty());
}

// ---- The filter button ----------------------------------------------------------------------

TEST_F(AnimeListTest, FilterButtonPresentsTheMenuModallyOnlyWhenConnected)
{
    open();
    h.connectivity.setConnected(false);
    // Offline, the button must leave the presentations empty, so the single entry found later
    // comes from the second press.
    list->showOptions();
    EXPECT_TRUE(h.shell.presentations.isEmpty());
    EXPECT_EQ(h.shell.alerts.last().title, kNoConnection);
    EXPECT_TRUE(h.shell.alerts.last().message.isEmpty());

    h.connectivity.setConnected(true);
    list->showOptions();
    ASSERT_EQ(h.shell.presentations.size(), 1);
    const auto& modal = h.shell.presentations.first();
    // The menu is presented modally with its own navigation stack, unlike the details screen,
    // which is pushed.
    EXPECT_EQ(modal.kind, RecordingShell::Presentation::Kind::Modal);
    EXPECT_EQ(modal.identifier, QStringLiteral("options"));
    EXPECT_TRUE(modal.withNavigationStack);
}

} // namespace
