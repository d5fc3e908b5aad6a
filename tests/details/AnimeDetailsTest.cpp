/*
 * Tests the screen of one title against a scripted server and a recording shell. A test scripts
 * the server's answers first, then opens the screen, which sends its request at once, and waits
 * until nothing is in flight. After that it calls the screen's actions directly and reads the
 * results from the screen, the library, the preferences, and the alerts, sheets and presentations
 * the shell has kept. The server, shell, library and preferences live for the whole test, while
 * each opening makes a new screen, so tests that open several times clear what the last round
 * left.
 */
#include "ScreenFixture.h"

#include "core/PreferenceKeys.h"
#include "ui/JsonListModel.h"
#include "details/AnimeDetailsScreen.h"
#include "library/ListKind.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

const QString kNoRelated = QStringLiteral("لا توجد انميات ذات صلة.");
const QString kRemoveMarksQuestion = QStringLiteral("هل انت متأكد من حذف جميع الحلقات المؤشرة لهذا الانمي؟");

// The two picture addresses differ in /s/ and /l/, so a mix-up of the small and the large picture
// shows in the comparison of the episode screen's inputs.
QJsonObject episodeRecord(const QString& id, const QString& name, const QJsonValue& filer = QString())
{
    return { { "id", id }, { "name", name }, { "filer", filer }, { "image170", "http://127.0.0.1:1/s/" + id },
        { "image300", "http://127.0.0.1:1/l/" + id }, { "enableComment", "1" } };
}

// Builds the answer in the server's shape: the episodes in "result", the title's details as the
// one entry of "mainResult", and "SettingsResult" only when there are settings to send.
QByteArray detailsAnswer(const QJsonArray& episodes, const QJsonObject& detail, const QJsonObject& settings = {})
{
    QJsonObject answer { { "result", episodes }, { "mainResult", QJsonArray { detail } } };
    if (!settings.isEmpty())
        answer.insert("SettingsResult", settings);
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

const QJsonObject kDetail { { "age", "+13" }, { "rank", "7" }, { "relatedID", "7" } };

// Answers have to be scripted before open(), because the screen loads as soon as it is shown.
class AnimeDetailsTest : public ::testing::Test {
protected:
    void answerDetails(const QByteArray& body, int status = 200)
    {
        h.server.answerCommand(QStringLiteral("getAnimeDetails"), ScriptedAnswer::json(body, status));
    }
    void answerThreeEpisodes()
    {
        answerDetails(detailsAnswer(QJsonArray { episodeRecord("101", "الحلقة 1"), episodeRecord("102", "الحلقة 2"),
                                        episodeRecord("103", "الحلقة 3") },
            kDetail));
    }
    // Replaces the screen of an earlier call. The name carries markup so that the tests can see it
    // stays plain text.
    void open(const QString& animeID = QStringLiteral("42"))
    {
        details = h.create<AnimeDetailsScreen>(QStringLiteral("AnimeDetails"),
            { { "animeID", animeID }, { "animeName", QStringLiteral("جزيرة <b>الفوانيس</b>") },
                { "status", QStringLiteral("مستمر") }, { "year", "2024" }, { "animeImageURL", "http://127.0.0.1:1/p.jpg" } });
        ASSERT_TRUE(details);
        // A narrow window. The test of the heart widens it to 800, where the sheet is placed
        // differently.
        details->rotate(420);
        ScreenFixture::show(*details);
        settle();
    }
    void settle()
    {
        // Not fatal, so after ten seconds with a request still open the test fails but goes on.
        EXPECT_TRUE(ScreenFixture::waitFor([this] { return h.api.inFlight() == 0; }, 10000));
    }
    // The ids in the order on display, which reversing the list changes.
    [[nodiscard]] QStringList rowIds() const
    {
        QStringList ids;
        for (int row = 0; row < details->jsonData()->count(); ++row)
            ids.append(details->jsonData()->record(row).value("id").toString());
        return ids;
    }

    // Declared before the screen, so the screen is destroyed first, while the services it was
    // created with still exist.
    ScreenFixture h;
    std::unique_ptr<AnimeDetailsScreen> details;
};

TEST_F(AnimeDetailsTest, LoadsTheTitleAndFillsTheHeader)
{
    answerThreeEpisodes();
    open();

    const auto requests = h.server.requestsFor(QStringLiteral("getAnimeDetails"));
    ASSERT_EQ(requests.size(), 1);
    // Compared byte for byte, so the order of the parameters counts as well.
    EXPECT_EQ(requests.first().body, QByteArray("animeID=42&command=getAnimeDetails"));
    EXPECT_TRUE(h.shell.alerts.isEmpty());
    EXPECT_TRUE(details->headerVisible());
    EXPECT_EQ(details->title(), QStringLiteral("جزيرة <b>الفوانيس</b>"));
    EXPECT_EQ(details->yearText(), QStringLiteral("التاريخ: 2024"));
    EXPECT_EQ(details->statusText(), QStringLiteral("الحالة: مستمر"));
    EXPECT_EQ(details->ageText(), QStringLiteral("التصنيف العمري: +13"));
    // Half of rank 7. The rank's text in the next line is not halved.
    EXPECT_EQ(details->starValue(), 3.5);
    EXPECT_EQ(details->rankText(), QStringLiteral("7"));
    EXPECT_EQ(rowIds(), (QStringList { "101", "102", "103" }));
    EXPECT_EQ(details->sectionCaption(), QStringLiteral("الحلقات"));
    EXPECT_TRUE(details->reverseShown());
}

TEST(AnimeDetailsRules, StarsAreHalfTheRankWithinZeroToFive)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Texts and numbers count alike and blanks around a number are ignored: " 8.5 " gives 4.25. 25
    // would give 12.5 and is cut to 5, and -3 is raised to 0. Whatever is no finite number gives
    // 0, including the texts "nan" and "inf", which a plain conversion to double can accept.
    const struct {
        QJsonValue rank;
        double stars;
    } cases[] = { { "7", 3.5 }, { "10", 5 }, { 10, 5 }, { "0", 0 }, { " 8.5 ", 4.25 }, { "25", 5 }, { -3, 0 },
        { "abc", 0 }, { "", 0 }, { QJsonValue::Null, 0 }, { QJsonValue::Undefined, 0 }, { true, 0 }, { "nan", 0 },
        { "inf", 0 }, { nan, 0 } };
    for (const auto& c : cases)
        EXPECT_EQ(TitleDetailsBase::starsForRank(c.rank), c.stars) << QJsonDocument(QJsonArray { c.rank }).toJson().constData();
}

TEST(AnimeDetailsRules, FillerLabelShowsTextsOfTwoCharactersOrMore)
{
    EXPECT_FALSE(AnimeDetailsScreen::fillerShown(QString()));
    // One letter is still too short; two are the shortest text shown.
    EXPECT_FALSE(AnimeDetailsScreen::fillerShown(QStringLiteral("ف")));
    EXPECT_TRUE(AnimeDetailsScreen::fillerShown(QStringLiteral("فل")));
}

TEST_F(AnimeDetailsTest, ReversedListOpensTheTappedRecordAndTwoReversalsRestoreTheOrder)
{
    answerThreeEpisodes();
    open();
    details->reverseEP();
    EXPECT_EQ(rowIds(), (QStringList { "103", "102", "101" }));

    // The index means the row on display: after the reversal row 0 is episode 103.
    details->selectEpisode(0);
    ASSERT_TRUE(h.shell.lastPresentation());
    EXPECT_EQ(h.shell.lastPresentation()->identifier, QStringLiteral("EPDetails"));
    // A copy, from which the episode list is taken out below. The rest can then be compared as one
    // map, where an input too many fails as well as a missing one.
    QVariantMap inputs = h.shell.lastPresentation()->inputs;
    // The episode list goes along in the server's order, not the order on display: the next
    // episode is the one the server lists after this one.
    const QJsonArray listed = inputs.take("titleEpisodes").toJsonArray();
    QStringList listedIds;
    for (const QJsonValue& record : listed)
        listedIds.append(record.toObject().value("id").toString());
    EXPECT_EQ(listedIds, (QStringList { "101", "102", "103" }));
    // The record's "enableComment" is the text "1" and goes along as the number 1.
    EXPECT_EQ(inputs,
        (QVariantMap { { "animeID", "42" }, { "animeName", QStringLiteral("جزيرة <b>الفوانيس</b>") },
            { "epID", "103" }, { "epName", QStringLiteral("الحلقة 3") }, { "epImage", "http://127.0.0.1:1/s/103" },
            { "epImage300", "http://127.0.0.1:1/l/103" }, { "enableWriteComment", 1 } }));

    details->reverseEP();
    EXPECT_EQ(rowIds(), (QStringList { "101", "102", "103" }));
}

TEST_F(AnimeDetailsTest, SwipeMarksWhateverTheAutomaticMarkingSettingAndNeverTwice)
{
    for (const bool automaticMarkingOff : { false, true }) {
        // The library outlives the screen, so marks from the first round would still be there in
        // the second.
        h.library.clearAllMarks();
        h.preferences.setFlag(PreferenceKeys::enableSeen, automaticMarkingOff);
        answerThreeEpisodes();
        open();
        details->makeEPSeen(1);
        // The second swipe on the same row has to change nothing, neither the screen's list nor
        // the library's count.
        details->makeEPSeen(1);
        EXPECT_EQ(details->seenArray(), QStringList { "102" });
        EXPECT_EQ(h.library.getFavoritesAndSeenEpCount().seen, 1);

        details->removeEPSeen(1);
        EXPECT_TRUE(details->seenArray().isEmpty());
        details->makeEPSeen(99); // past the end: nothing
        EXPECT_TRUE(details->seenArray().isEmpty());
    }
}

TEST_F(AnimeDetailsTest, MarksMadeElsewhereShowWhenTheScreenAppearsAgainWithoutARequest)
{
    answerThreeEpisodes();
    open();
    ScreenFixture::hide(*details);
    // Written to the library behind the hidden screen's back, so the mark can show only if the
    // screen reads the library again when it appears.
    h.library.recordWatching(QStringLiteral("103"), QStringLiteral("42")); // the episode screen played it
    ScreenFixture::show(*details);
    EXPECT_EQ(details->seenArray(), QStringList { "103" });
    // Still the one request from opening.
    EXPECT_EQ(h.server.requestsFor(QStringLiteral("getAnimeDetails")).size(), 1);
}

TEST_F(AnimeDetailsTest, RemovingAllMarksAsksFirstAndTouchesOnlyThisTitle)
{
    h.library.markEpisodeSeen(QStringLiteral("101"), QStringLiteral("42"));
    h.library.markEpisodeSeen(QStringLiteral("102"), QStringLiteral("42"));
    // A mark of another title, which has to survive the removal.
    h.library.markEpisodeSeen(QStringLiteral("900"), QStringLiteral("43"));
    answerThreeEpisodes();
    open();
    EXPECT_EQ(details->seenArray().size(), 2);

    details->removeSeenAction();
    ASSERT_TRUE(h.shell.pendingAlert());
    EXPECT_EQ(h.shell.pendingAlert()->title, QString());
    EXPECT_EQ(h.shell.pendingAlert()->message, kRemoveMarksQuestion);
    // Cancel leaves both marks; only the second round, answered with consent, removes them.
    ASSERT_TRUE(h.shell.press(QStringLiteral("إلغاء")));
    EXPECT_EQ(details->seenArray().size(), 2);

    details->removeSeenAction();
    ASSERT_TRUE(h.shell.press(QStringLiteral("موافق")));
    EXPECT_TRUE(details->seenArray().isEmpty());
    EXPECT_EQ(h.library.loadSeenSet(QStringLiteral("43")), QStringList { "900" });
}

TEST_F(AnimeDetailsTest, HeartOffersTheFourListsAndTakesTheTitleOffWithoutAsking)
{
    answerThreeEpisodes();
    open();
    EXPECT_FALSE(details->favourite());

    details->addFavoriteActionSQlLite();
    ASSERT_TRUE(h.shell.pendingSheet());
    EXPECT_EQ(h.shell.pendingSheet()->title, QStringLiteral("إضافة الى .."));
    EXPECT_EQ(h.shell.pendingSheet()->message, QString());
    // The narrow window gives the sheet no place to point at.
    EXPECT_FALSE(h.shell.pendingSheet()->anchor.has_value());
    QStringList titles;
    for (const auto& action : h.shell.pendingSheet()->actions)
        titles.append(action.title);
    // The order counts, with cancel first. The blank at the start of the third list's label is
    // part of the text, and the press below has to match it.
    EXPECT_EQ(titles,
        (QStringList { QStringLiteral("إلغاء"), QStringLiteral("المفضلة 😍"), QStringLiteral("تم مشاهدته 😊"),
            QStringLiteral(" اشاهده لاحقاً 😉"), QStringLiteral("اشاهده حالياً 😎") }));
    ASSERT_TRUE(h.shell.press(QStringLiteral(" اشاهده لاحقاً 😉")));
    EXPECT_TRUE(details->favourite());
    EXPECT_EQ(h.library.listByKind(ListKind::WatchLater), QStringList { "42" });

    // The title is on a list now, so the next tap takes it off at once. An unchanged number of
    // sheets proves that nothing was asked.
    const qsizetype sheets = h.shell.sheets.size();
    details->addFavoriteActionSQlLite();
    EXPECT_EQ(h.shell.sheets.size(), sheets);
    EXPECT_FALSE(details->favourite());
    EXPECT_TRUE(h.library.allListedTitles().isEmpty());

    // Cancel writes nothing; on a wide window the sheet points at the heart.
    details->rotate(800);
    details->addFavoriteActionSQlLite();
    ASSERT_TRUE(h.shell.pendingSheet());
    ASSERT_TRUE(h.shell.pendingSheet()->anchor.has_value());
    // 40 in from the right edge of a window 800 wide, at the top.
    EXPECT_EQ(h.shell.pendingSheet()->anchor->point, QPointF(760, 0));
    ASSERT_TRUE(h.shell.press(QStringLiteral("إلغاء")));
    EXPECT_FALSE(details->favourite());
    EXPECT_TRUE(h.library.allListedTitles().isEmpty());
}

TEST_F(AnimeDetailsTest, StoryAlertKeepsItsLineFeedsAndBlanks)
{
    answerThreeEpisodes();
    // The story holds a tag and a "%1". Both have to come out unchanged: filling the story in
    // first and the genres after it with QString::arg() would replace that "%1".
    h.server.answerCommand(QStringLiteral("getAnimeMoreDetails"),
        ScriptedAnswer::json(R"({"result":[{"genres":"أكشن، دراما","story":"<i>قصة</i> %1 طويلة"}]})"));
    open();
    details->moreDetails();
    settle();

    const auto requests = h.server.requestsFor(QStringLiteral("getAnimeMoreDetails"));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().body, QByteArray("animeID=42&command=getAnimeMoreDetails"));
    ASSERT_TRUE(h.shell.pendingAlert());
    EXPECT_EQ(h.shell.pendingAlert()->title, QStringLiteral("جزيرة <b>الفوانيس</b>"));
    EXPECT_EQ(h.shell.pendingAlert()->message.toUtf8(),
        QStringLiteral("التصنيف \nأكشن، دراما \n\n القصة \n<i>قصة</i> %1 طويلة").toUtf8());
    ASSERT_EQ(h.shell.pendingAlert()->actions.size(), 1);
    EXPECT_EQ(h.shell.pendingAlert()->actions.first().title, QStringLiteral("حسنا"));
}

TEST_F(AnimeDetailsTest, StoryAnswerWithoutAnEntryIsAConnectionError)
{
    answerThreeEpisodes();
    // A successful answer with an empty list is treated as a failed connection, since there is no
    // entry to show.
    h.server.answerCommand(QStringLiteral("getAnimeMoreDetails"), ScriptedAnswer::json(R"({"result":[]})"));
    open();
    details->moreDetails();
    settle();
    ASSERT_TRUE(h.shell.pendingAlert());
    EXPECT_EQ(h.shell.pendingAlert()->title, QStringLiteral("خطأ في الاتصال"));
}

TEST_F(AnimeDetailsTest, RelatedOpensTheFamilyOrSaysThereIsNone)
{
    // Zero, null and a missing field all mean that there is no family. The id may come as a text
    // or as a number.
    const struct {
        QJsonValue relatedID;
        bool opens;
    } cases[] = { { "7", true }, { 7, true }, { "0", false }, { QJsonValue::Undefined, false }, { QJsonValue::Null, false } };
    for (const auto& c : cases) {
        QJsonObject detail = kDetail;
        detail.remove("relatedID");
        // An undefined value stands for a record without the field, so nothing is inserted.
        if (!c.relatedID.isUndefined())
            detail.insert("relatedID", c.relatedID);
        answerDetails(detailsAnswer({}, detail));
        // Presentations pile up over the rounds, so each round counts from where it began.
        const qsizetype presented = h.shell.presentations.size();
        open();
        details->relatedAnime();
        if (c.opens) {
            ASSERT_EQ(h.shell.presentations.size(), presented + 1);
            EXPECT_EQ(h.shell.lastPresentation()->identifier, QStringLiteral("RelatedAnimeList"));
            // The root is handed on as a text, also when the server sent the number 7.
            EXPECT_EQ(h.shell.lastPresentation()->inputs, (QVariantMap { { "animeID", "42" }, { "rootID", "7" } }));
        } else {
            EXPECT_EQ(h.shell.presentations.size(), presented);
            ASSERT_TRUE(h.shell.pendingAlert());
            EXPECT_EQ(h.shell.pendingAlert()->message, kNoRelated);
            // Dismisses the alert, so the next round cannot mistake it for its own.
            h.shell.press(QStringLiteral("موافق"));
        }
    }
}

TEST_F(AnimeDetailsTest, AlternativeLayoutCaptionsTheSectionAdsWithoutTheReverseButton)
{
    // Has to be written before open(), because the layout follows the settings found at loading.
    // The answer then brings the opposite value, "0", which is stored without changing this
    // screen.
    h.preferences.write(PreferenceKeys::settingsDic, QJsonObject { { "showPurchaseButtonForRigserUserOnly", "1" } });
    // The answer's own settings are stored, but the screen keeps those it loaded with.
    answerDetails(detailsAnswer({}, kDetail, { { "showPurchaseButtonForRigserUserOnly", "0" } }));
    open();
    EXPECT_EQ(details->sectionCaption(), QStringLiteral("الاعلانات"));
    EXPECT_FALSE(details->reverseShown());
    EXPECT_EQ(h.preferences.readObject(PreferenceKeys::settingsDic).value("showPurchaseButtonForRigserUserOnly"), "0");
}

// One way for loading to fail. The status plays no part in the offline case, where no request is
// sent.
struct FailureCase {
    const char* name;
    bool online;
    int status;
    const char* alertTitle;
};

class AnimeDetailsFailureTest : public AnimeDetailsTest, public ::testing::WithParamInterface<FailureCase> { };

TEST_P(AnimeDetailsFailureTest, LeavesTheHeaderHiddenAndTheListEmpty)
{
    h.connectivity.setConnected(GetParam().online);
    // The body is a complete answer with one episode, so an empty list below shows that the body
    // of a failed answer is not used.
    answerDetails(detailsAnswer(QJsonArray { episodeRecord("101", "x") }, kDetail), GetParam().status);
    open();
    ASSERT_TRUE(h.shell.pendingAlert());
    EXPECT_EQ(h.shell.pendingAlert()->title, QString::fromUtf8(GetParam().alertTitle));
    EXPECT_FALSE(details->headerVisible());
    EXPECT_EQ(details->jsonData()->count(), 0);
    EXPECT_FALSE(h.shell.progressVisible());
    // Offline, the screen gives up before it asks the server.
    EXPECT_EQ(h.server.requestsFor(QStringLiteral("getAnimeDetails")).size(), GetParam().online ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Paths, AnimeDetailsFailureTest,
    ::testing::Values(FailureCase { "offline", false, 200, "لا يوجد اتصال بالانترنت" },
        FailureCase { "serverError", true, 500, "خطأ في الاتصال" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimeDetailsTest, OddAnswersShowTheHeaderWithWhatIsThere)
{
    // The answers bring missing records, nulls and values of other kinds. None may raise an alert
    // or keep the header hidden.
    const char* answers[] = {
        R"({"result":[{"id":5,"name":7,"filer":null}]})", // no detail record, numbers for texts
        R"({"result":[],"mainResult":[]})",
        R"({"result":"x","mainResult":[null,{"age":3}]})",
        R"({"result":[1,"a",{"id":"9"}],"mainResult":[{"age":12,"rank":"عشرة","relatedID":0}]})",
    };
    for (const char* answer : answers) {
        answerDetails(answer);
        open();
        EXPECT_TRUE(h.shell.alerts.isEmpty()) << answer;
        EXPECT_TRUE(details->headerVisible()) << answer;
        // No answer holds a usable rank: it is missing, or a word in place of a number.
        EXPECT_EQ(details->starValue(), 0) << answer;
        details->relatedAnime(); // no family: the alert, never a push with an empty root
        ASSERT_TRUE(h.shell.pendingAlert()) << answer;
        EXPECT_EQ(h.shell.pendingAlert()->message, kNoRelated);
        h.shell.press(QStringLiteral("موافق"));
        // The next round expects no alerts after opening, and the list keeps those already
        // answered.
        h.shell.alerts.clear();
    }
    // From the last answer: the number and the text in "result" are passed over, and only the
    // object becomes a row.
    EXPECT_EQ(rowIds(), QStringList { "9" });
    // The age was sent as the number 12 and is shown as text.
    EXPECT_EQ(details->ageText(), QStringLiteral("التصنيف العمري: 12"));
}

} // namespace
