/*
 * Drives the favourites, last-seen, calendar and news list screens against a scripted test server
 * and compares the exact request bodies, the rows and what the shell recorded. A test scripts the
 * answer, shows the screen, waits until no request is in flight, and then looks at the models and
 * the shell. An answer has to be scripted before the appearance that is to use it, because showing
 * a screen is what sends the request. Library, preferences, server and shell sit in one fixture
 * object, so what a test puts in the library or preferences is what the next appearance works
 * from.
 */
#include "ScreenFixture.h"

#include "core/PreferenceKeys.h"
#include "ui/JsonListModel.h"
#include "library/ListKind.h"
#include "lists/FavoritesListScreen.h"
#include "lists/LastSeenListScreen.h"
#include "lists/NewsListScreen.h"
#include "lists/ReleaseCalendarScreen.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The id is a JSON value rather than a text so that a test can send 12 or "7" and check that both
// forms are handled alike.
QJsonObject anime(const QJsonValue& id, const QString& name, const QString& keywords = {})
{
    return { { "id", id }, { "name", name }, { "status", QStringLiteral("مستمر") }, { "year", 2024 },
        { "image", QString() }, { "keywords", keywords } };
}

QJsonObject result(const QJsonArray& records)
{
    return { { "result", records } };
}

// Reads the rows in model order, so comparing two results checks the order as well as the content.
// A record without a name gives an empty text and still takes its place.
QStringList names(const JsonListModel* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->record(i).value("name").toString());
    return out;
}

// GoogleTest builds a new fixture for each test, so library, preferences and request log do not
// carry over between tests. Within one test they add up, and the request counts below depend on
// that.
class ListScreensTest : public ::testing::Test {
protected:
    // Returns a screen that has been shown and has had its first answers. The checks are EXPECT
    // because the ASSERT macros return without a value and do not compile in a function that
    // returns one.
    template <class T>
    std::unique_ptr<T> open(const QString& identifier)
    {
        auto screen = h.create<T>(identifier);
        EXPECT_TRUE(screen);
        if (screen) {
            ScreenFixture::show(*screen);
            EXPECT_TRUE(settle());
        }
        return screen;
    }
    // The result is taken before the extra pause, so it tells only whether the in-flight count
    // reached zero within the limit. Call it after each step that sends something; otherwise the
    // checks race with the answer.
    bool settle()
    {
        const bool done = ScreenFixture::waitFor([this] { return h.api.inFlight() == 0; }, 10000);
        TestHttpServer::settle(30);
        return done;
    }
    // Hides and shows the same object, as when the user comes back from a details screen. State
    // held by the screen survives this, which separates it from opening a new one.
    void reappear(Screen& screen)
    {
        ScreenFixture::hide(screen);
        ScreenFixture::show(screen);
        EXPECT_TRUE(settle());
    }
    // Gives the raw bodies in the order the server lists them. Parameter order and
    // percent-encoding are therefore part of each comparison: favoriteIDs%5B%5D is favoriteIDs[]
    // encoded, repeated once per id.
    [[nodiscard]] QList<QByteArray> bodies(const QString& command) const
    {
        QList<QByteArray> out;
        for (const RecordedRequest& request : h.server.requestsFor(command))
            out.append(request.body);
        return out;
    }

    // Screens are locals of the test bodies, so they are destroyed before this member and can use
    // its server and shell until their end.
    ScreenFixture h;
};

// ---- Favourites -------------------------------------------------------------------------

TEST_F(ListScreensTest, FavouritesAskForTheLibraryIdsInOrderAndCountThemInTheTitle)
{
    // Ids arrive from answers as numbers or texts; the library keeps both as text.
    h.library.addToList(12, ListKind::Favourites);
    h.library.addToList(QStringLiteral("7"), ListKind::Favourites);
    // On another list, so 99 must not turn up in the request below.
    h.library.addToList(QStringLiteral("99"), ListKind::Watched);
    h.server.answerCommand(QStringLiteral("getFavorite"),
        ScriptedAnswer::json(result({ anime("7", QStringLiteral("سبعة")), anime(12, QStringLiteral("اثنا عشر")) })));

    auto screen = open<FavoritesListScreen>(QStringLiteral("favoritesView"));
    // The ids go out in the order they were added, 12 and then 7, while the scripted answer has
    // them the other way round. That lets the row check below tell the server's order from the
    // library's.
    EXPECT_EQ(bodies(QStringLiteral("getFavorite")),
        QList<QByteArray> { "cmode=0&command=getFavorite&favoriteIDs%5B%5D=12&favoriteIDs%5B%5D=7&hiddenMode=0" });
    EXPECT_EQ(screen->title(), QStringLiteral("المفضلة (2)"));
    EXPECT_EQ(names(screen->jsonData()), (QStringList { QStringLiteral("سبعة"), QStringLiteral("اثنا عشر") }))
        << "the server's order";
    EXPECT_TRUE(screen->searchBarShown());
    EXPECT_FALSE(screen->emptyShown());
    EXPECT_TRUE(h.shell.alerts.isEmpty());
}

TEST_F(ListScreensTest, AnEmptyListAsksWithoutIdsAndShowsTheSadFaceOnlyAfterTheAnswer)
{
    h.server.answerCommand(QStringLiteral("getFavorite"), ScriptedAnswer::json(QByteArray("{}")));
    // Created by hand because open() waits for the answer, and the first check has to happen
    // between showing the screen and receiving it.
    auto screen = h.create<FavoritesListScreen>(QStringLiteral("favoritesView"));
    ScreenFixture::show(*screen);
    EXPECT_FALSE(screen->emptyShown()) << "not before the answer";
    ASSERT_TRUE(settle());

    // With nothing on the list the request is still sent, and the favoriteIDs parameter is missing
    // altogether rather than sent without a value. The title likewise drops its count instead of
    // showing (0).
    EXPECT_EQ(bodies(QStringLiteral("getFavorite")), QList<QByteArray> { "cmode=0&command=getFavorite&hiddenMode=0" });
    EXPECT_EQ(screen->title(), QStringLiteral("المفضلة"));
    EXPECT_FALSE(screen->searchBarShown());
    EXPECT_TRUE(screen->emptyShown());
    EXPECT_EQ(screen->emptyText(), QStringLiteral("لا يوجد انمي في المفضلة"));
    EXPECT_TRUE(h.shell.alerts.isEmpty());
}

TEST_F(ListScreensTest, FavouritesReloadAtEveryAppearanceAndAfterAListIsChosen)
{
    h.library.addToList(QStringLiteral("1"), ListKind::Favourites);
    // 30, 4, 100 is neither in number order (4, 30, 100) nor in text order (100, 30, 4), so only
    // an unsorted list passes the check on the request further down.
    for (const char* id : { "30", "4", "100" })
        h.library.addToList(QString::fromLatin1(id), ListKind::WatchLater);
    auto screen = open<FavoritesListScreen>(QStringLiteral("favoritesView"));

    // Taken off the list on a details screen, then back here: asked again, without it.
    h.library.removeFromLists(QStringLiteral("1"));
    reappear(*screen);
    EXPECT_EQ(bodies(QStringLiteral("getFavorite")),
        (QList<QByteArray> { "cmode=0&command=getFavorite&favoriteIDs%5B%5D=1&hiddenMode=0",
            "cmode=0&command=getFavorite&hiddenMode=0" }));

    screen->showFavorMenu();
    // Must be an ASSERT: the loop below dereferences the sheet.
    ASSERT_TRUE(h.shell.pendingSheet());
    QStringList labels;
    for (const Shell::Action& action : h.shell.pendingSheet()->actions)
        labels.append(action.title);
    EXPECT_EQ(labels,
        (QStringList { QStringLiteral("إلغاء"), QStringLiteral("المفضلة 😍"), QStringLiteral("تم مشاهدته 😊"),
            QStringLiteral(" اشاهده لاحقاً 😉"), QStringLiteral("اشاهده حالياً 😎") }));
    // The button is found by its title, so the leading space belongs to the text. Choosing a list
    // sends a new request, hence the wait before looking at the bodies.
    ASSERT_TRUE(h.shell.press(QStringLiteral(" اشاهده لاحقاً 😉")));
    ASSERT_TRUE(settle());
    EXPECT_EQ(bodies(QStringLiteral("getFavorite")).last(),
        QByteArray("cmode=0&command=getFavorite&favoriteIDs%5B%5D=30&favoriteIDs%5B%5D=4&favoriteIDs%5B%5D=100&hiddenMode=0"));
    EXPECT_EQ(screen->favType(), QStringLiteral("2"));
    EXPECT_EQ(screen->title(), QStringLiteral("اشاهده لاحقاً (3)"));

    // The chosen list stays while the screen lives.
    reappear(*screen);
    // Four requests in all: the first showing, the return after the removal, the choice from the
    // menu and this last return.
    EXPECT_EQ(bodies(QStringLiteral("getFavorite")).size(), 4);
    EXPECT_EQ(screen->title(), QStringLiteral("اشاهده لاحقاً (3)"));
}

TEST_F(ListScreensTest, SearchIgnoresLetterCaseOnlyAndATapOpensTheFilteredRecord)
{
    for (const char* id : { "1", "2", "3" })
        h.library.addToList(QString::fromLatin1(id), ListKind::Favourites);
    // The names are single letters that none of the searches contain, so the hits have to come
    // from the keywords. "ninja" and "NINJA" are stored in different case to show that case is
    // ignored on both sides.
    h.server.answerCommand(QStringLiteral("getFavorite"),
        ScriptedAnswer::json(result({ anime("1", QStringLiteral("أ"), QStringLiteral("naruto ninja")),
            anime("2", QStringLiteral("ب"), QStringLiteral("one piece كتاب")),
            anime("3", QStringLiteral("ج"), QStringLiteral("NINJA كَتب")) })));
    auto screen = open<FavoritesListScreen>(QStringLiteral("favoritesView"));

    struct Case {
        QString text;
        QStringList shown;
    };
    // The searches run one after another on the same screen. "Piece" finds ب although the search
    // before it had left that record out, so each search starts from the full list and not from
    // the last result. كتاب is no hit for كتب either, because the letters have to be adjacent.
    for (const Case& c : { Case { QStringLiteral("NINJA"), { QStringLiteral("أ"), QStringLiteral("ج") } },
             Case { QStringLiteral("Piece"), { QStringLiteral("ب") } },
             // A vowel mark is part of the text: كتب does not find كَتب.
             Case { QStringLiteral("كتب"), {} }, Case { QStringLiteral("كَتب"), { QStringLiteral("ج") } } }) {
        screen->filterContentForSearchText(c.text);
        EXPECT_TRUE(screen->filtering());
        EXPECT_EQ(names(screen->array2()), c.shown) << c.text.toStdString();
    }

    screen->filterContentForSearchText(QStringLiteral("ninja"));
    // Row numbers refer to what is shown. Filtered, row 1 is ج with id 3; once the search is
    // cleared, the same row is ب with id 2, as checked below.
    screen->selectRow(1);
    ASSERT_TRUE(h.shell.lastPresentation());
    EXPECT_EQ(h.shell.lastPresentation()->identifier, QStringLiteral("AnimeDetails"));
    EXPECT_EQ(h.shell.lastPresentation()->inputs.value("animeID"), QStringLiteral("3"));

    screen->filterContentForSearchText(QString());
    EXPECT_FALSE(screen->filtering());
    screen->selectRow(1);
    EXPECT_EQ(h.shell.lastPresentation()->inputs.value("animeID"), QStringLiteral("2"));
}

// ---- Last seen --------------------------------------------------------------------------

TEST_F(ListScreensTest, LastSeenAsksOldestFirstAtEveryAppearanceEvenWhenEmpty)
{
    // Opened with no history yet. This showing already sends a request without ids, which is the
    // first of the two bodies compared below.
    auto screen = open<LastSeenListScreen>(QStringLiteral("lastSeenView"));
    EXPECT_EQ(screen->title(), QStringLiteral("اخر المشاهدات"));

    // Played A, then B, then A again.
    h.library.recordWatching(QStringLiteral("e1"), QStringLiteral("10"));
    h.library.recordWatching(QStringLiteral("e2"), 20);
    h.library.recordWatching(QStringLiteral("e3"), QStringLiteral("10"));
    h.server.answerCommand(QStringLiteral("getFavorite"),
        ScriptedAnswer::json(result({ anime(20, QStringLiteral("ب")), anime("10", QStringLiteral("أ")) })));
    reappear(*screen);

    EXPECT_EQ(bodies(QStringLiteral("getFavorite")),
        (QList<QByteArray> { "cmode=0&command=getFavorite&hiddenMode=0",
            "cmode=0&command=getFavorite&favoriteIDs%5B%5D=20&favoriteIDs%5B%5D=10&hiddenMode=0" }));
    EXPECT_EQ(names(screen->jsonData()), (QStringList { QStringLiteral("ب"), QStringLiteral("أ") }));

    // The answer gives id 20 as a number, while the details screen is expected to receive the text
    // "20".
    screen->selectRow(0);
    ASSERT_TRUE(h.shell.lastPresentation());
    EXPECT_EQ(h.shell.lastPresentation()->identifier, QStringLiteral("AnimeDetails"));
    EXPECT_EQ(h.shell.lastPresentation()->inputs.value("animeID"), QStringLiteral("20"));
}

TEST_F(ListScreensTest, LastSeenGivesWayToTheRankedListInTheAlternativeLayout)
{
    // Has to be stored before the screen opens, since the screen picks its layout when it appears.
    // The flag is the text "1" inside the stored settings object.
    h.preferences.write(PreferenceKeys::settingsDic,
        QJsonObject { { QString(ServerSettingKeys::showPurchaseButtonForRigserUserOnly), "1" } });
    h.library.recordWatching(QStringLiteral("e1"), QStringLiteral("10"));
    auto screen = open<LastSeenListScreen>(QStringLiteral("lastSeenView"));

    // Polled rather than checked at once: an idle network says nothing about whether the
    // presentation has been made yet.
    ASSERT_TRUE(ScreenFixture::waitFor([this] { return h.shell.lastPresentation() != nullptr; }));
    EXPECT_EQ(h.shell.lastPresentation()->kind, RecordingShell::Presentation::Kind::InstallRoot);
    EXPECT_EQ(h.shell.lastPresentation()->identifier, QStringLiteral("animeListView"));
    EXPECT_EQ(h.preferences.read(PreferenceKeys::command), QJsonValue(QStringLiteral("getByRank")));
    // This screen asks for its list even when the history is empty, so the absence of any request
    // shows that it gave way instead of loading.
    EXPECT_TRUE(h.server.requestsFor(QStringLiteral("getFavorite")).isEmpty());
}

// ---- Release calendar -------------------------------------------------------------------

TEST_F(ListScreensTest, CalendarSortsTheWeekIntoSevenDaysFromSaturdayAndAsksOnce)
{
    // An undefined day leaves the key out, whereas a null day is written as JSON null, so both
    // cases can be sent. The name doubles as the id, which lets one letter identify a record in
    // the rows and in the tap.
    auto record = [](const QString& name, const QJsonValue& day) {
        QJsonObject r = anime(name, name);
        if (!day.isUndefined())
            r.insert("day", day);
        return r;
    };
    h.server.answerCommand(QStringLiteral("getAnimeWithDays"),
        ScriptedAnswer::json(result({ record("a", "3"), record("b", "7"), record("c", "3"), record("d", "8"),
            record("e", "0"), record("f", QJsonValue::Null), record("g", QJsonValue::Undefined), record("h", 7),
            record("i", 2.5), record("j", " 1"), record("k", "1"), record("l", QJsonArray { "1" }), record("m", 0) })));
    auto screen = open<ReleaseCalendarScreen>(QStringLiteral("calendarView"));

    EXPECT_EQ(bodies(QStringLiteral("getAnimeWithDays")),
        QList<QByteArray> { "cmode=0&command=getAnimeWithDays&hiddenMode=0" });
    EXPECT_EQ(screen->title(), QStringLiteral("مواعيد الحلقات"));
    EXPECT_EQ(screen->dayTitles(),
        (QStringList { QStringLiteral("  السبت"), QStringLiteral("  الاحد"), QStringLiteral("  الاثنين"),
            QStringLiteral("  الثلاثاء"), QStringLiteral("  الاربعاء"), QStringLiteral("  الخميس"),
            QStringLiteral("  الجمعة") }));
    // Day d belongs in section d - 1: "1" puts k in section 0, "3" puts a and c in section 2, and
    // "7" as text or number puts b and h in section 6. Records with 0, 8, 2.5, " 1", an array,
    // null or no day appear nowhere, and inside a section the server's order is kept.
    const QList<QStringList> expected { { "k" }, {}, { "a", "c" }, {}, {}, {}, { "b", "h" } };
    for (int day = 0; day < ReleaseCalendarScreen::kDays; ++day)
        EXPECT_EQ(names(screen->dayList(day)), expected.at(day)) << "section " << day;
    // Sections run from 0 to 6; one past the end gives null rather than an empty list.
    EXPECT_EQ(screen->dayList(7), nullptr);
    EXPECT_TRUE(h.shell.alerts.isEmpty());

    // The second Friday title opens.
    screen->selectRow(6, 1);
    ASSERT_TRUE(h.shell.lastPresentation());
    EXPECT_EQ(h.shell.lastPresentation()->inputs.value("animeID"), QStringLiteral("h"));

    // Unlike the favourites, the calendar keeps its answer when it comes back, so the count stays
    // at one.
    reappear(*screen);
    EXPECT_EQ(h.server.requestsFor(QStringLiteral("getAnimeWithDays")).size(), 1) << "fetched once per screen";
}

// ---- Bad answers ------------------------------------------------------------------------

TEST_F(ListScreensTest, OddAnswersGiveEmptyListsWithoutAnAlert)
{
    // The library is not empty here, so the empty lists below are due to the answers.
    h.library.addToList(QStringLiteral("1"), ListKind::Favourites);
    h.library.recordWatching(QStringLiteral("e"), QStringLiteral("1"));
    // In turn: no result, a null result, an object where a list belongs, and a list whose entries
    // are a number, null, a text and an array. Entries that are not objects must be skipped, not
    // shown as blank rows.
    for (const QByteArray& body :
        { QByteArray("{}"), QByteArray(R"({"result":null})"), QByteArray(R"({"result":{"id":"1"}})"),
            QByteArray(R"({"result":[1,null,"x",[]]})") }) {
        SCOPED_TRACE(body.toStdString());
        for (const char* command : { "getFavorite", "getAnimeWithDays", "getNews" })
            h.server.answerCommand(QString::fromLatin1(command), ScriptedAnswer::json(body));
        // New screens in each round, because the calendar and the news list fetch once per screen
        // and would not see the next answer.
        auto favourites = open<FavoritesListScreen>(QStringLiteral("favoritesView"));
        auto lastSeen = open<LastSeenListScreen>(QStringLiteral("lastSeenView"));
        auto calendar = open<ReleaseCalendarScreen>(QStringLiteral("calendarView"));
        auto news = open<NewsListScreen>(QStringLiteral("newsView"));
        EXPECT_EQ(favourites->jsonData()->count() + lastSeen->jsonData()->count(), 0);
        for (int day = 0; day < ReleaseCalendarScreen::kDays; ++day)
            EXPECT_EQ(calendar->dayList(day)->count(), 0);
        EXPECT_EQ(news->jsonData()->count(), 0);
        // The shell is shared by the four rounds, so an alert from an earlier one would show up
        // here as well.
        EXPECT_TRUE(h.shell.alerts.isEmpty());
    }
}

} // namespace
