/*
 * Checks the home feed from request to display: which form values it sends, how each list of the
 * answer fills a strip or the episode section, and what it stores, shows or opens as a result.
 * Tests prepare preferences, library and server answers first, because open() creates the screen,
 * shows it and waits for its requests; refresh() then repeats the request on the same screen.
 * Preferences, shell records and received requests outlive a screen within one test, so a second
 * open() stands for the next launch of the feed. Failures are expected to keep what is already
 * shown and to fall back to a broadcast message.
 */
#include "ScreenFixture.h"

#include "core/PreferenceKeys.h"
#include "ui/JsonListModel.h"
#include "catalogue/HomeFeedScreen.h"
#include "library/ListKind.h"
#include "support/AlertTexts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kUpdateTitle = QStringLiteral("تحديث جديد متوفر الان في المتجر يرجى عمل تحديث");

// The id is a JSON value so that callers can send it as text or as a number, as fullFeed() does
// with "7" and 8. The year is a number, which lets the opening tests check its conversion to text.
QJsonObject anime(const QJsonValue& id, const QString& name)
{
    return { { "id", id }, { "name", name }, { "status", QStringLiteral("مستمر") }, { "year", 2024 },
        { "image", QStringLiteral("http://127.0.0.1:1/p/") + name + QStringLiteral(".jpg") } };
}

// The id is that of the title, not of the episode: an episode record is a title record with epName
// added.
QJsonObject episode(const QJsonValue& animeId, const QString& name, const QString& epName)
{
    QJsonObject record = anime(animeId, name);
    record.insert("epName", epName);
    return record;
}

// Ids are consecutive texts starting at firstId, so titles(2, 10) yields "10" and "11".
QJsonArray titles(int count, int firstId = 1)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(anime(QString::number(firstId + i), QStringLiteral("أنمي %1").arg(firstId + i)));
    return list;
}

// A full answer: three strips, two new episodes, the settings.
QJsonObject fullFeed(const QJsonObject& settings = { { "version", "6.3" } })
{
    // The lists use separate id ranges (1 to 3, 7 and 8, 10 and 11, 20 to 23), so an opened id
    // tells which section it came from.
    return { { "result", titles(3) },
        { "result2", QJsonArray { episode("7", "ون", "الحلقة 5"), episode(8, "تو", "الحلقة 1") } },
        { "result3", titles(2, 10) }, { "result4", titles(4, 20) }, { "SettingsResult", settings } };
}

QByteArray bytes(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

class HomeFeedTest : public ::testing::Test {
protected:
    void answerFeed(const QJsonObject& answer)
    {
        h.server.answerCommand(QStringLiteral("getNewEpAndAnime"), ScriptedAnswer::json(answer));
    }
    // Takes the body as it stands, for answers that must hold odd JSON kinds or, like "not json",
    // no JSON at all.
    void answerFeedRaw(const QByteArray& body)
    {
        h.server.answerCommand(QStringLiteral("getNewEpAndAnime"), ScriptedAnswer::json(body));
    }
    // The status is 500, so the load fails although the body itself is a valid JSON object.
    void failFeed()
    {
        h.server.answerCommand(QStringLiteral("getNewEpAndAnime"), ScriptedAnswer::json("{}", 500));
    }
    void answerBroadcast(const QJsonObject& answer)
    {
        h.server.answerPath(QStringLiteral("/message.json"), ScriptedAnswer::json(answer));
    }

    // Runs the event loop until no request is in flight, twice over, so that a request started
    // by an answer (the broadcast message after a failure) has finished too.
    bool settle()
    {
        // A timeout in either round ends the wait with false. Callers that go on to read models or
        // alerts depend on true, since otherwise an answer may still be on its way.
        for (int round = 0; round < 2; ++round) {
            if (!ScreenFixture::waitFor([this] { return h.api.inFlight() == 0; }, 10000))
                return false;
            TestHttpServer::settle(50);
        }
        return h.api.inFlight() == 0;
    }
    // Creates the home feed as the navigation stack shows it and waits for its requests.
    void open()
    {
        // A second call replaces the screen but not the preferences, log or request records, which
        // is how tests observe what one home feed leaves for the next.
        feed = h.create<HomeFeedScreen>(QStringLiteral("mainV"));
        ASSERT_TRUE(feed);
        // Sets a narrow width before the screen is shown, so tests start from the phone sizes; the
        // tablet test widens it later.
        feed->rotate(420);
        ScreenFixture::show(*feed);
        EXPECT_TRUE(settle());
    }
    void refresh()
    {
        feed->refreshView();
        EXPECT_TRUE(settle());
    }

    // Holds all feed requests since the start of the test, so one load and one refresh give two
    // entries, the newest last.
    [[nodiscard]] QList<RecordedRequest> feedRequests() const
    {
        return h.server.requestsFor(QStringLiteral("getNewEpAndAnime"));
    }
    [[nodiscard]] QStringList alertTitles() const
    {
        QStringList titles;
        for (const auto& alert : h.shell.alerts)
            titles.append(alert.title);
        return titles;
    }

    ScreenFixture h;
    // Declared last and therefore destroyed first, while the fixture it was created from still
    // exists.
    std::unique_ptr<HomeFeedScreen> feed;
};

// ---- Requests ---------------------------------------------------------------------------

struct RequestCase {
    bool childrenMode;
    bool hiddenMode;
    const char* body;
};

class HomeFeedRequestTest : public HomeFeedTest, public ::testing::WithParamInterface<RequestCase> { };

TEST_P(HomeFeedRequestTest, SendsTheFeedRequestWithTheStoredFiltersAndCountsTheVisit)
{
    // The flags have to be stored before open(): the screen keeps the hidden mode it started with,
    // so a later change would not reach its requests.
    h.preferences.setFlag(PreferenceKeys::enableChildrenMode, GetParam().childrenMode);
    h.preferences.setFlag(PreferenceKeys::hiddenMode, GetParam().hiddenMode);
    answerFeed(fullFeed());
    open();

    ASSERT_EQ(feedRequests().size(), 1);
    // The whole body is compared, which fixes the order of the form values as well as their
    // content.
    EXPECT_EQ(feedRequests().first().body, QByteArray(GetParam().body));
    EXPECT_EQ(feedRequests().first().path, QStringLiteral("/animecp/animeapi63/"));
    const auto visits = h.server.requestsFor(QStringLiteral("updateAppVisiterCount"));
    ASSERT_EQ(visits.size(), 1);
    EXPECT_EQ(visits.first().body, QByteArray("command=updateAppVisiterCount"));

    // A refresh asks with the same values.
    refresh();
    ASSERT_EQ(feedRequests().size(), 2);
    EXPECT_EQ(feedRequests().last().body, QByteArray(GetParam().body));
}

INSTANTIATE_TEST_SUITE_P(Filters, HomeFeedRequestTest,
    ::testing::Values(RequestCase { false, false, "cmode=0&command=getNewEpAndAnime&hiddenMode=0" },
        RequestCase { true, false, "cmode=1&command=getNewEpAndAnime&hiddenMode=0" },
        RequestCase { false, true, "cmode=0&command=getNewEpAndAnime&hiddenMode=1" },
        RequestCase { true, true, "cmode=1&command=getNewEpAndAnime&hiddenMode=1" }));

TEST(HomeFeedRules, HiddenModeNeedsMoreThan5FavouritesAndMoreThan20SeenEpisodes)
{
    struct Case {
        int favourites;
        int seen;
        bool earned;
    };
    // 5 with 21 and 6 with 20 each miss one threshold by a single step, and 6 with 21 is the
    // smallest pair that passes: both counts must exceed their limit.
    for (const Case c : { Case { 5, 21, false }, Case { 6, 20, false }, Case { 6, 21, true },
             Case { 0, 0, false }, Case { 9, 40, true } }) {
        EXPECT_EQ(HomeFeedScreen::earnsHiddenMode(c.favourites, c.seen), c.earned)
            << c.favourites << " favourites, " << c.seen << " seen";
    }
}

TEST_F(HomeFeedTest, WellUsedLibraryUnlocksHiddenModeForTheNextHomeFeedOnly)
{
    // Six favourites and 21 seen episodes are just enough. All the episodes belong to title "100",
    // which shows that episodes are counted and not the titles they come from.
    for (int i = 0; i < 6; ++i)
        h.library.addToList(QString::number(100 + i), ListKind::Favourites);
    h.library.addToList(QStringLiteral("200"), ListKind::Watched); // other lists do not count
    for (int i = 0; i < 21; ++i)
        h.library.markEpisodeSeen(QString::number(1000 + i), QStringLiteral("100"));
    answerFeed(fullFeed());

    open();
    // The load stores the flag, but this screen goes on sending the "0" it was created with, even
    // on refresh; the screen created next picks up "1".
    EXPECT_TRUE(h.preferences.isSet(PreferenceKeys::hiddenMode));
    EXPECT_EQ(feed->hiddenMode(), QStringLiteral("0"));
    refresh();
    EXPECT_EQ(feedRequests().last().formValue(QStringLiteral("hiddenMode")), QStringLiteral("0"));

    open(); // created again
    EXPECT_EQ(feedRequests().last().formValue(QStringLiteral("hiddenMode")), QStringLiteral("1"));
}

TEST_F(HomeFeedTest, LibraryOneShortOfTheThresholdsUnlocksNothing)
{
    for (int i = 0; i < 5; ++i)
        h.library.addToList(QString::number(100 + i), ListKind::Favourites);
    // Thirty seen episodes are well above their limit, so the five favourites alone hold the
    // unlock back.
    for (int i = 0; i < 30; ++i)
        h.library.markEpisodeSeen(QString::number(1000 + i), QStringLiteral("100"));
    answerFeed(fullFeed());
    open();
    EXPECT_FALSE(h.preferences.isSet(PreferenceKeys::hiddenMode));
}

// ---- What the answer shows ------------------------------------------------------------

struct LayoutCase {
    const char* name;
    QByteArray answer;
    // The counts follow the answer's lists: strip1 is "result", episodes "result2", strip2
    // "result3" and strip3 "result4".
    int strip1, episodes, strip2, strip3;
    bool stripRows;
    bool headers;
};

class HomeFeedLayoutTest : public HomeFeedTest, public ::testing::WithParamInterface<LayoutCase> { };

TEST_P(HomeFeedLayoutTest, ShowsTheSectionsTheAnswerFills)
{
    const LayoutCase& c = GetParam();
    answerFeedRaw(c.answer);
    open();

    // A list of the wrong kind counts as empty, not as a failure, so even the wrongKinds answer
    // must raise no alert.
    EXPECT_TRUE(h.shell.alerts.isEmpty()) << alertTitles().join(',').toStdString();
    // Visible for every case, including "{}": an answer that can be read reveals the strips,
    // whatever it contains.
    EXPECT_TRUE(feed->stripsVisible());
    EXPECT_EQ(feed->jsonData()->count(), c.strip1);
    EXPECT_EQ(feed->jsonData2()->count(), c.episodes);
    EXPECT_EQ(feed->jsonData3()->count(), c.strip2);
    EXPECT_EQ(feed->jsonData4()->count(), c.strip3);
    EXPECT_EQ(feed->stripRowsShown(), c.stripRows);
    EXPECT_EQ(feed->headersShown(), c.headers);
}

// Strip rows show when strip 1 has titles, and headers when strip 1 or the episodes have entries.
// In wrongKinds, four of the five elements of result4 are dropped and one title remains, yet it
// brings up neither rows nor headers because the first two lists are empty.
INSTANTIATE_TEST_SUITE_P(Answers, HomeFeedLayoutTest,
    ::testing::Values(LayoutCase { "full", bytes(fullFeed()), 3, 2, 2, 4, true, true },
        // Headers stay for the episodes, the strips go.
        LayoutCase { "noTitlesButEpisodes",
            R"({"result":[],"result2":[{"id":"1","name":"a","epName":"b","image":""}],"result3":[{"id":"2"}]})",
            0, 1, 1, 0, false, true },
        // Strip 2 keeps its (empty) row while strip 1 has titles.
        LayoutCase { "emptyRandomStrip", R"({"result":[{"id":"1","name":"a"}],"result3":[]})", 1, 0, 0, 0,
            true, true },
        LayoutCase { "nothing", R"({})", 0, 0, 0, 0, false, false },
        // Wrong kinds: an object, null and a text where lists belong; odd elements left out.
        LayoutCase { "wrongKinds",
            R"({"result":{"id":"1"},"result2":null,"result3":"x","result4":[1,null,"y",{"id":5,"name":"z"},[]],"SettingsResult":[]})",
            0, 0, 0, 1, false, false }),
    [](const auto& info) { return std::string(info.param.name); });

// The failed answer leaves the screen in its starting state, so this pins the values that hold
// before any feed has arrived.
TEST_F(HomeFeedTest, StripsStayHiddenUntilTheFirstAnswerAndListsStartEmpty)
{
    failFeed();
    open();
    EXPECT_FALSE(feed->stripsVisible());
    EXPECT_EQ(feed->jsonData()->count() + feed->jsonData2()->count(), 0);
    EXPECT_FALSE(feed->headersShown());
}

TEST_F(HomeFeedTest, TextsOfTheModelAreTheRecordsTextsWhateverTheirKind)
{
    // Numbers turn into their shortest text, 7 into "7" and 12.5 into "12.5", while null becomes
    // an empty text.
    answerFeedRaw(R"({"result2":[{"id":7,"name":"ون","epName":12.5,"image":null}]})");
    open();
    const QModelIndex row = feed->jsonData2()->index(0);
    const auto roles = feed->jsonData2()->roleNames();
    auto role = [&](const char* name) { return roles.key(name); };
    EXPECT_EQ(row.data(role("id")).toString(), QStringLiteral("7"));
    EXPECT_EQ(row.data(role("name")).toString(), QStringLiteral("ون"));
    EXPECT_EQ(row.data(role("epName")).toString(), QStringLiteral("12.5"));
    EXPECT_EQ(row.data(role("image")).toString(), QString());
}

TEST_F(HomeFeedTest, AlternativeLayoutRenamesTheEpisodeSectionAndHidesEpisodeNames)
{
    answerFeed(fullFeed({ { "showPurchaseButtonForRigserUserOnly", "1" } }));
    open();
    // The episode section comes last in the titles; it is the one the second half of the test sees
    // change back.
    EXPECT_EQ(feed->sectionTitles(),
        (QStringList { QStringLiteral(" آخر الانميات المضافة"), QStringLiteral(" أنميات عشوائية"),
            QStringLiteral(" الأنميات الشائعة"), QStringLiteral("التعليقات الجديدة") }));
    EXPECT_FALSE(feed->episodeNameShown());

    // The same screen is refreshed, so the layout has to follow the newest settings and not those
    // of the first load.
    answerFeed(fullFeed({ { "showPurchaseButtonForRigserUserOnly", 1 } })); // a number is not "1"
    refresh();
    EXPECT_EQ(feed->sectionTitles().last(), QStringLiteral(" الحلقات الجديدة"));
    EXPECT_TRUE(feed->episodeNameShown());
}

TEST_F(HomeFeedTest, WideWindowsGetTheTabletSizes)
{
    answerFeed(fullFeed());
    open();
    // open() set the width to 420, which gives the small size; at 800 the items grow to 153 by 230
    // without a new load.
    EXPECT_EQ(feed->stripItemSize(), QSizeF(100, 150));
    feed->rotate(800);
    EXPECT_TRUE(feed->tablet());
    EXPECT_EQ(feed->stripItemSize(), QSizeF(153, 230));
}

// ---- Settings, version, messages --------------------------------------------------------

TEST_F(HomeFeedTest, StoresSettingsOnlyWhenTheAnswerCarriesThem)
{
    const QJsonObject settings { { "version", "6.0" }, { "EnableDownload", "3" } };
    answerFeed(fullFeed(settings));
    open();
    // The object is stored whole, with keys such as EnableDownload intact, and not cut down to the
    // ones the feed uses.
    EXPECT_EQ(h.preferences.read(PreferenceKeys::settingsDic).toObject(), settings);
    EXPECT_EQ(feed->jsonSettingsData(), settings);

    QJsonObject withoutSettings = fullFeed();
    withoutSettings.remove("SettingsResult");
    answerFeed(withoutSettings);
    refresh();
    // The two copies part here: the preferences keep the last settings received, while the
    // screen's own copy mirrors the latest answer and becomes empty.
    EXPECT_EQ(h.preferences.read(PreferenceKeys::settingsDic).toObject(), settings);
    EXPECT_TRUE(feed->jsonSettingsData().isEmpty());
    EXPECT_EQ(feed->jsonData()->count(), 3);
}

struct VersionCase {
    const char* name;
    // An undefined value means that the settings carry no version key at all.
    QJsonValue version;
    bool asksToUpdate;
};

class HomeFeedVersionTest : public HomeFeedTest, public ::testing::WithParamInterface<VersionCase> { };

TEST_P(HomeFeedVersionTest, AsksToUpdateOnlyForANewerVersion)
{
    QJsonObject settings;
    if (!GetParam().version.isUndefined())
        settings.insert("version", GetParam().version);
    answerFeed(fullFeed(settings));
    open();

    // Looks for the title among all alerts, so the cases without an update pass whether or not
    // another alert is raised.
    EXPECT_EQ(alertTitles().contains(kUpdateTitle), GetParam().asksToUpdate);
    if (GetParam().asksToUpdate) {
        const Shell::Alert* alert = h.shell.pendingAlert();
        ASSERT_TRUE(alert);
        EXPECT_TRUE(alert->message.isEmpty());
        ASSERT_EQ(alert->actions.size(), 1); // no way around it but to close it with the button
        EXPECT_TRUE(h.shell.press(QStringLiteral("تحديث")));
        EXPECT_EQ(h.shell.openedUrls, QList<QUrl> { QUrl(QStringLiteral("https://store.tavlora.test/app")) });
    }
}

// An equal version, as number or text, is not newer, while 6.31 is. Text is read up to where its
// number ends, so " 7.1 beta" counts as 7.1, but "v7" starts with no number and asks for nothing.
// A boolean or an object is not taken for a version either.
INSTANTIATE_TEST_SUITE_P(Versions, HomeFeedVersionTest,
    ::testing::Values(VersionCase { "exactlyCurrentNumber", 6.3, false },
        VersionCase { "exactlyCurrentText", QStringLiteral("6.3"), false },
        VersionCase { "slightlyNewer", 6.31, true },
        VersionCase { "slightlyNewerText", QStringLiteral("6.31"), true },
        VersionCase { "missing", QJsonValue(QJsonValue::Undefined), false },
        VersionCase { "leadingNumber", QStringLiteral(" 7.1 beta"), true },
        VersionCase { "noLeadingNumber", QStringLiteral("v7"), false }, VersionCase { "older", 5, false },
        VersionCase { "boolean", true, false }, VersionCase { "object", QJsonObject { { "v", 9 } }, false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HomeFeedTest, VersionIsReadAsItsLeadingSinglePrecisionNumber)
{
    // Reading stops at the second point, so "6.4.1" gives 6.4, and an exponent is honoured, so
    // "1e2x" gives 100. The f suffix matters: 6.4 as a double differs from the float returned.
    EXPECT_EQ(HomeFeedScreen::versionNumber(QStringLiteral("6.4.1")), 6.4f);
    EXPECT_EQ(HomeFeedScreen::versionNumber(QStringLiteral("1e2x")), 100.0f);
    EXPECT_EQ(HomeFeedScreen::versionNumber(QStringLiteral("-")), 0.0f);
    // The value is beyond the range of a float, and it must still rank above the app's version
    // instead of falling back to zero.
    EXPECT_EQ(HomeFeedScreen::versionNumber(QStringLiteral("1e999")) > HomeFeedScreen::kAppVersion, true);
}

struct MessageCase {
    const char* name;
    QJsonValue storedId; // undefined: none stored
    QJsonObject message;
    bool shown;
    // Undefined when nothing may be stored. The comparison respects the JSON kind, so 4 and "4"
    // are different results.
    QJsonValue idAfter;
};

class HomeFeedMessageTest : public HomeFeedTest, public ::testing::WithParamInterface<MessageCase> { };

TEST_P(HomeFeedMessageTest, ShowsTheMessageOfTheDayOncePerId)
{
    const MessageCase& c = GetParam();
    if (!c.storedId.isUndefined())
        h.preferences.write(PreferenceKeys::messageid, c.storedId);
    // The message comes from the settings an earlier answer stored, not from this load's.
    h.preferences.write(PreferenceKeys::settingsDic, QJsonObject { { "message", c.message } });
    // A failed load leaves the stored settings untouched, so the message under test is certain to
    // be the one written above.
    failFeed();
    open();

    QList<Shell::Banner> messages;
    // The failed load also asks for the broadcast message, whose banner carries this fixed title;
    // it is left out so that only the message of the day is counted.
    for (const auto& banner : h.shell.banners) {
        if (banner.title != QStringLiteral("تنبيه"))
            messages.append(banner);
    }
    ASSERT_EQ(messages.size(), c.shown ? 1 : 0);
    if (c.shown) {
        // In firstEver the message has no title, and the missing value reads as an empty text on
        // the expected side.
        EXPECT_EQ(messages.first().title, c.message.value("title").toString());
        EXPECT_EQ(messages.first().text, c.message.value("message").toString());
        EXPECT_EQ(messages.first().seconds, 10);
        EXPECT_EQ(messages.first().style, Shell::Banner::Style::Warning);
    }
    EXPECT_EQ(h.preferences.read(PreferenceKeys::messageid), c.idAfter);
}

// Ids are compared as text: "4" stored and 4 received are the same message, so nothing is shown,
// yet the stored id becomes the number 4. A text of two characters is long enough, one of a single
// character is not. A message that is too short or not text leaves the stored id as it was.
INSTANTIATE_TEST_SUITE_P(Messages, HomeFeedMessageTest,
    ::testing::Values(
        MessageCase { "newId", QStringLiteral("3"),
            { { "message", "مرحبا" }, { "title", "أهلا" }, { "id", "4" } }, true, QStringLiteral("4") },
        MessageCase { "sameIdAsNumber", QStringLiteral("4"),
            { { "message", "مرحبا" }, { "title", "t" }, { "id", 4 } }, false, 4 },
        MessageCase {
            "firstEver", QJsonValue(QJsonValue::Undefined), { { "message", "هل" }, { "id", 1 } }, true, 1 },
        MessageCase { "oneCharacter", QJsonValue(QJsonValue::Undefined),
            { { "message", "x" }, { "id", "9" } }, false, QJsonValue(QJsonValue::Undefined) },
        MessageCase { "notText", QStringLiteral("1"), { { "message", 42 }, { "id", "9" } }, false,
            QStringLiteral("1") }),
    [](const auto& info) { return std::string(info.param.name); });

struct BroadcastCase {
    const char* name;
    QByteArray body;
    bool shown;
};

class HomeFeedBroadcastTest : public HomeFeedTest, public ::testing::WithParamInterface<BroadcastCase> { };

TEST_P(HomeFeedBroadcastTest, FailedLoadAndRefreshFallBackToTheBroadcastMessage)
{
    h.server.answerPath(QStringLiteral("/message.json"), ScriptedAnswer::json(GetParam().body));
    failFeed();
    open();
    // The alert comes up whether or not a broadcast message follows, and a failed refresh adds a
    // second one.
    EXPECT_EQ(alertTitles(), QStringList { kConnectionError });
    EXPECT_EQ(h.shell.alerts.first().message, QStringLiteral("حدث خطأ يرجى المحاولة مرة أخرى"));
    EXPECT_FALSE(h.shell.progressVisible());
    EXPECT_FALSE(h.shell.networkActivity());

    refresh();
    EXPECT_EQ(alertTitles(), (QStringList { kConnectionError, kConnectionError }));
    EXPECT_FALSE(feed->refreshing());
    EXPECT_FALSE(h.shell.networkActivity());

    // One banner for the failed load and one for the failed refresh: unlike the message of the
    // day, a broadcast message is repeated each time.
    const int expected = GetParam().shown ? 2 : 0;
    ASSERT_EQ(h.shell.banners.size(), expected);
    for (const auto& banner : h.shell.banners) {
        EXPECT_EQ(banner.title, QStringLiteral("تنبيه"));
        // Twenty minutes, against ten seconds for the message of the day.
        EXPECT_EQ(banner.seconds, 1200);
        EXPECT_EQ(banner.style, Shell::Banner::Style::Warning);
    }
    // Fetched with a GET at the community root.
    int gets = 0;
    for (const auto& request : h.server.requests())
        gets += request.method == "GET" && request.path == QStringLiteral("/message.json");
    // The message is fetched after both failures even in the cases where its text is then not
    // shown.
    EXPECT_EQ(gets, 2);
}

// The text needs more than five characters, counted as characters and not as bytes. In
// objectInsteadOfList the text is long enough, but it is not read because "result" has to be a
// list.
INSTANTIATE_TEST_SUITE_P(Broadcasts, HomeFeedBroadcastTest,
    ::testing::Values(BroadcastCase { "fiveCharacters", R"({"result":[{"message":"12345"}]})", false },
        BroadcastCase { "sixCharacters", R"({"result":[{"message":"123456"}]})", true },
        BroadcastCase {
            "fiveArabicLetters", R"({"result":[{"message":"صيانة"}]})", false }, // ten UTF-8 bytes
        BroadcastCase { "emptyList", R"({"result":[]})", false },
        BroadcastCase { "objectInsteadOfList", R"({"result":{"message":"123456"}})", false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HomeFeedTest, SuccessfulLoadAsksForNoBroadcastMessage)
{
    answerFeed(fullFeed());
    open();
    EXPECT_TRUE(h.shell.alerts.isEmpty());
    for (const auto& request : h.server.requests())
        EXPECT_NE(request.method, QByteArray("GET"));
    // Only the first three entries are compared: the overlay appears before the network indicator
    // turns on, and is hidden once the load is over.
    EXPECT_EQ(h.shell.log.mid(0, 3),
        (QStringList { QStringLiteral("progress:show"), QStringLiteral("activity:on"),
            QStringLiteral("progress:hide") }));
}

// ---- Failures keep what is shown -----------------------------------------------------

TEST_F(HomeFeedTest, OfflineLoadSendsNothingAndShowsNoOverlay)
{
    h.connectivity.setConnected(false);
    open();
    EXPECT_TRUE(feedRequests().isEmpty());
    // Being offline has its own alert with an empty message, where a failed answer gives
    // kConnectionError and an explanation.
    EXPECT_EQ(alertTitles(), QStringList { kNoConnection });
    EXPECT_TRUE(h.shell.alerts.first().message.isEmpty());
    EXPECT_FALSE(h.shell.log.contains(QStringLiteral("progress:show")));
    EXPECT_FALSE(feed->stripsVisible());
}

TEST_F(HomeFeedTest, OfflineOrFailedRefreshKeepsTheFeed)
{
    answerFeed(fullFeed());
    open();

    h.connectivity.setConnected(false);
    refresh();
    EXPECT_EQ(alertTitles(), QStringList { kNoConnection });
    // Still just the request of the first load: the offline refresh stops before the server, but
    // has to end its refreshing state all the same.
    EXPECT_EQ(feedRequests().size(), 1);
    EXPECT_FALSE(feed->refreshing());

    h.connectivity.setConnected(true);
    // The body cannot be parsed, and that is treated like a failed connection: an alert is raised
    // and the lists stay.
    answerFeedRaw("not json");
    refresh();
    EXPECT_EQ(alertTitles(), (QStringList { kNoConnection, kConnectionError }));
    EXPECT_EQ(feed->jsonData()->count(), 3);
    EXPECT_EQ(feed->jsonData2()->count(), 2);
    EXPECT_TRUE(feed->stripsVisible());
    EXPECT_EQ(h.shell.log.count(QStringLiteral("progress:show")), 1); // a refresh shows no overlay
}

TEST_F(HomeFeedTest, FailedLoadKeepsThePreviousFeed)
{
    answerFeed(fullFeed());
    open();
    failFeed();
    // Runs a full load, not a refresh, on a screen that already has content; the failure must not
    // clear it.
    feed->getData();
    ASSERT_TRUE(settle());
    EXPECT_EQ(alertTitles(), QStringList { kConnectionError });
    EXPECT_EQ(feed->jsonData()->count(), 3);
    EXPECT_EQ(feed->jsonData4()->count(), 4);
}

TEST_F(HomeFeedTest, LastAnswerWinsWhenLoadAndRefreshCross)
{
    // The load answers slowly with the old feed, the refresh quickly with a new one.
    int asked = 0;
    h.server.setHandler([&](const RecordedRequest& request) -> std::optional<ScriptedAnswer> {
        if (request.command() != QStringLiteral("getNewEpAndAnime"))
            return std::nullopt;
        // The first request, from the load, gets one title and the second, from the refresh, gets
        // five. The count goes up here, so the delay set next already sees the new value.
        ScriptedAnswer answer
            = ScriptedAnswer::json(QJsonObject { { "result", titles(++asked == 1 ? 1 : 5) } });
        answer.delayMs = asked == 1 ? 400 : 0;
        return answer;
    });
    feed = h.create<HomeFeedScreen>(QStringLiteral("mainV"));
    // open() would wait for the load's answer before the refresh could start, so the screen is
    // driven by hand to have both requests under way.
    feed->willAppear();
    feed->refreshView();
    ASSERT_TRUE(settle());
    // The refresh's five titles arrive first, then the delayed answer replaces them with its
    // single title: the order of arrival decides, not the order of sending.
    EXPECT_EQ(feed->jsonData()->count(), 1);
}

// ---- The launch notification ----------------------------------------------------------

TEST_F(HomeFeedTest, LaunchNotificationOpensItsScreenAfterTheFirstSuccessfulLoadOnly)
{
    const QJsonObject payload { { "aps",
        QJsonObject { { "type", "news" }, { "newsID", "12" }, { "newsTitle", "خبر" } } } };
    h.preferences.write(PreferenceKeys::userINFO, payload);
    auto newsOpened = [this] {
        int count = 0;
        for (const auto& p : h.shell.presentations)
            count += p.identifier == QStringLiteral("newsDetails");
        return count;
    };

    // This screen's only load fails and its later success is a refresh, so the stored payload has
    // to survive for the next home feed.
    failFeed();
    open();
    answerFeed(fullFeed());
    refresh(); // a refresh never routes
    EXPECT_EQ(newsOpened(), 0);
    EXPECT_EQ(h.preferences.read(PreferenceKeys::userINFO).toObject(), payload);

    open(); // the next home feed loads successfully and, being on display, opens the news item
    ASSERT_EQ(newsOpened(), 1);
    const auto& pushed = *h.shell.lastPresentation();
    EXPECT_EQ(pushed.from, QStringLiteral("mainV"));
    // The "type" entry picks the screen to open and is not handed on; the inputs hold just the id
    // and title.
    EXPECT_EQ(pushed.inputs, (QVariantMap { { "newsID", "12" }, { "newsTitle", QStringLiteral("خبر") } }));
    // The payload is removed once it has been opened, which keeps the refresh and the load below
    // from opening the news item again.
    EXPECT_FALSE(h.preferences.isSet(PreferenceKeys::userINFO));

    refresh();
    feed->getData();
    ASSERT_TRUE(settle());
    EXPECT_EQ(newsOpened(), 1);
}

TEST_F(HomeFeedTest, ALaunchNotificationAnsweredBeforeTheScreenAppearsOpensWhenItDoes)
{
    const QJsonObject payload { { "aps",
        QJsonObject { { "type", "ep" }, { "epid", "3" }, { "animeID", "7" } } } };
    h.preferences.write(PreferenceKeys::userINFO, payload);
    answerFeed(fullFeed());
    // At launch the first screen loads, and may be answered, before the window exists.
    feed = h.create<HomeFeedScreen>(QStringLiteral("mainV"));
    ASSERT_TRUE(feed);
    // Loads without showing the screen, so the answer is applied while there is nothing on display
    // to push from.
    feed->load();
    ASSERT_TRUE(settle());
    ASSERT_EQ(feed->jsonData2()->count(), 2);
    EXPECT_TRUE(h.shell.presentations.isEmpty()) << "nothing on display to open it yet";
    EXPECT_TRUE(h.preferences.isSet(PreferenceKeys::userINFO));

    // The payload was kept through the successful load; appearing is what opens it and removes it
    // from the preferences.
    ScreenFixture::show(*feed);
    ASSERT_EQ(h.shell.presentations.size(), 1);
    EXPECT_EQ(h.shell.lastPresentation()->identifier, QStringLiteral("EPDetails"));
    EXPECT_FALSE(h.preferences.isSet(PreferenceKeys::userINFO));
}

TEST_F(HomeFeedTest, LaunchPayloadThatIsNotADictionaryIsDropped)
{
    // A plain text where an object is expected. It is removed after the load, so it does not
    // linger for later launches, and opens no screen.
    h.preferences.write(PreferenceKeys::userINFO, QStringLiteral("junk"));
    answerFeed(fullFeed());
    open();
    EXPECT_FALSE(h.preferences.isSet(PreferenceKeys::userINFO));
    EXPECT_TRUE(h.shell.presentations.isEmpty());
}

TEST_F(HomeFeedTest, RoutedEpisodeOpensWithoutTheSmallPicture)
{
    answerFeed(fullFeed());
    open();
    // Calls the routing directly with the notification's own keys: "epid" has to arrive as the
    // "epID" input, while "image170" must not turn up as "epImage".
    feed->receiveEPNotification({ { "epid", "5" }, { "animeID", "7" }, { "animeName", "ون" },
        { "epName", "الحلقة 5" }, { "image170", "http://x/170.jpg" } });
    const auto* pushed = h.shell.lastPresentation();
    ASSERT_TRUE(pushed);
    EXPECT_EQ(pushed->identifier, QStringLiteral("EPDetails"));
    EXPECT_EQ(pushed->inputs.value("epID").toString(), QStringLiteral("5"));
    EXPECT_FALSE(pushed->inputs.contains("epImage"));
}

// ---- Opening titles ---------------------------------------------------------------------

TEST_F(HomeFeedTest, EveryStripAndTheEpisodeRowsOpenTheirOwnTitle)
{
    answerFeed(fullFeed());
    open();
    // Each index is counted within its own list: item 2 of "result" is "3", item 1 of "result3" is
    // "11", item 0 of "result4" is "20" and episode row 1 is "8". Opening from the wrong list
    // would give a different id.
    feed->goToAnime(2);
    feed->goToAnime2(1);
    feed->goToAnime3(0);
    feed->selectEpisodeRow(1);

    ASSERT_EQ(h.shell.presentations.size(), 4);
    QStringList ids;
    for (const auto& p : h.shell.presentations) {
        EXPECT_EQ(p.kind, RecordingShell::Presentation::Kind::Push);
        EXPECT_EQ(p.identifier, QStringLiteral("AnimeDetails"));
        EXPECT_EQ(p.from, QStringLiteral("mainV"));
        ids.append(p.inputs.value("animeID").toString());
    }
    EXPECT_EQ(ids, (QStringList { "3", "11", "20", "8" }));
    // The episode's numeric id and year arrive as text.
    EXPECT_EQ(h.shell.presentations.last().inputs,
        (QVariantMap { { "animeID", "8" }, { "animeName", "تو" }, { "status", QStringLiteral("مستمر") },
            { "year", "2024" }, { "animeImageURL", QStringLiteral("http://127.0.0.1:1/p/تو.jpg") } }));
}

TEST_F(HomeFeedTest, AlternativeLayoutOpensTheCommentDetailsAndOfflineOpensNothing)
{
    answerFeed(fullFeed({ { "showPurchaseButtonForRigserUserOnly", "1" } }));
    open();
    feed->goToAnime(0);
    ASSERT_EQ(h.shell.presentations.size(), 1);
    // The same tap opens AnimeDetails in the ordinary layout; the "1" in the settings switches the
    // target.
    EXPECT_EQ(h.shell.presentations.first().identifier, QStringLiteral("NewAnimeDetails"));

    h.connectivity.setConnected(false);
    feed->selectEpisodeRow(0);
    feed->goToAnime(99); // no such item: nothing at all
    EXPECT_EQ(h.shell.presentations.size(), 1);
    // Two taps but one alert: the episode row exists and reports the missing connection, while
    // index 99 is given up before the connection matters.
    EXPECT_EQ(alertTitles(), QStringList { kNoConnection });
}

TEST_F(HomeFeedTest, MagnifierInstallsANewRootWithTheAnimeList)
{
    answerFeed(fullFeed());
    open();
    feed->showAnimeList();
    ASSERT_TRUE(h.shell.lastPresentation());
    // The list replaces the root instead of being pushed onto the home feed's stack.
    EXPECT_EQ(h.shell.lastPresentation()->kind, RecordingShell::Presentation::Kind::InstallRoot);
    EXPECT_EQ(h.shell.lastPresentation()->identifier, QStringLiteral("animeListView"));
}

} // namespace
