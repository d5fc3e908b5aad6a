#include "ScreenFixture.h"

#include "catalogue/HomeFeedScreen.h"
#include "core/PreferenceKeys.h"
#include "details/AnimeDetailsScreen.h"
#include "ui/JsonListModel.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

const QJsonObject kFeed { { "result", QJsonArray { QJsonObject { { "id", "1" }, { "name", "ون" }, { "image", "" } } } },
    { "result2", QJsonArray {} }, { "result3", QJsonArray {} }, { "result4", QJsonArray {} } };

class ContinueWatchingTest : public ::testing::Test {
protected:
    // An episode of title `title` left at `position` of 1440 s, played `minutesAgo` before now.
    void watched(const QString& id, double position, int minutesAgo, const QString& cmode = QStringLiteral("0"),
        bool finished = false, const QString& title = QStringLiteral("412"))
    {
        EpisodeWatch e;
        e.episodeId = id;
        e.titleId = title;
        e.episodeName = QStringLiteral("الحلقة ") + id;
        e.titleName = QStringLiteral("جزيرة الفوانيس");
        e.episodeImage = QStringLiteral("http://127.0.0.1:1/ep/") + id + QStringLiteral(".jpg");
        e.episodeImage300 = QStringLiteral("http://127.0.0.1:1/ep/300/") + id + QStringLiteral(".jpg");
        e.titleImage = QStringLiteral("http://127.0.0.1:1/p/412.jpg");
        e.quality = QStringLiteral("2");
        e.cmode = cmode;
        e.position = position;
        e.duration = 1440;
        e.finished = finished;
        e.lastPlayed = h.now.addSecs(-60 * minutesAgo);
        h.watchState.saveEpisode(e);
    }
    void open(const QJsonObject& feedAnswer = kFeed)
    {
        h.server.answerCommand(QStringLiteral("getNewEpAndAnime"), ScriptedAnswer::json(feedAnswer));
        feed = h.create<HomeFeedScreen>(QStringLiteral("mainV"));
        ASSERT_TRUE(feed);
        ScreenFixture::show(*feed);
        ASSERT_TRUE(ScreenFixture::waitFor([this] { return h.api.inFlight() == 0 && feed->stripsVisible(); }, 10000));
    }
    [[nodiscard]] QStringList stripIds() const
    {
        QStringList ids;
        for (const QJsonValue& row : feed->continueWatching()->array())
            ids.append(row[QStringLiteral("id")].toString());
        return ids;
    }

    ScreenFixture h;
    std::unique_ptr<HomeFeedScreen> feed;
};

// Most recent first, at most 20, only the unfinished (not finished, ten seconds in); each with its
// title over its episode, the title's poster and how far it got.
TEST_F(ContinueWatchingTest, TheStripListsTheEpisodesLeftOffMostRecentFirst)
{
    for (int i = 0; i < 25; ++i)
        watched(QString::number(100 + i), 60, i); // 100 is the most recent
    watched(QStringLiteral("early"), 9.9, -5);
    watched(QStringLiteral("done"), 1400, -5, QStringLiteral("0"), true);
    watched(QStringLiteral("latest"), 720, -1);
    open();
    ASSERT_TRUE(feed->continueShown());
    EXPECT_EQ(feed->continueTitle(), QStringLiteral("متابعة المشاهدة"));
    QStringList expected { "latest" };
    for (int i = 0; i < 19; ++i)
        expected.append(QString::number(100 + i));
    EXPECT_EQ(stripIds(), expected);
    const QJsonObject first = feed->continueWatching()->record(0);
    EXPECT_EQ(first["name"].toString(), QStringLiteral("جزيرة الفوانيس\nالحلقة latest"));
    EXPECT_EQ(first["image"].toString(), QStringLiteral("http://127.0.0.1:1/p/412.jpg"));
    EXPECT_DOUBLE_EQ(first["progress"].toDouble(), 0.5);
}

// When the strip shows: after the first successful load, with rows, not in the alternative
// layout; in children mode only what was played in it, and the four sections are untouched.
TEST_F(ContinueWatchingTest, WhenTheStripShows)
{
    const struct {
        const char* name;
        bool childrenMode;
        QJsonObject settings;
        QStringList rows;
        bool shown;
    } cases[] = {
        { "plain", false, {}, { "kids", "grown" }, true },
        { "children mode", true, {}, { "kids" }, true },
        { "alternative layout", false, { { "showPurchaseButtonForRigserUserOnly", "1" } }, { "kids", "grown" }, false },
    };
    for (const auto& c : cases) {
        h.watchState.removeEpisode(QStringLiteral("kids"));
        h.watchState.removeEpisode(QStringLiteral("grown"));
        watched(QStringLiteral("kids"), 300, 1, QStringLiteral("1"));
        watched(QStringLiteral("grown"), 300, 2, QStringLiteral("0"));
        h.preferences.setFlag(PreferenceKeys::enableChildrenMode, c.childrenMode);
        QJsonObject answer = kFeed;
        answer.insert("SettingsResult", c.settings);
        h.preferences.write(PreferenceKeys::settingsDic, c.settings);
        h.server.answerCommand(QStringLiteral("getNewEpAndAnime"), ScriptedAnswer::json("{}", 500));
        feed = h.create<HomeFeedScreen>(QStringLiteral("mainV"));
        ScreenFixture::show(*feed);
        ASSERT_TRUE(ScreenFixture::waitFor([this] { return h.api.inFlight() == 0; }, 10000));
        EXPECT_FALSE(feed->continueShown()) << c.name << ": not before a successful load";
        h.shell.alerts.clear();
        open(answer);
        EXPECT_EQ(stripIds(), c.rows) << c.name;
        EXPECT_EQ(feed->continueShown(), c.shown) << c.name;
        EXPECT_EQ(feed->sectionTitles().size(), 4) << c.name;
    }
    // Nothing left off: no strip at all.
    h.watchState.removeEpisode(QStringLiteral("kids"));
    h.watchState.removeEpisode(QStringLiteral("grown"));
    h.preferences.write(PreferenceKeys::settingsDic, QJsonObject {});
    open();
    EXPECT_FALSE(feed->continueShown());
}

// A tap opens the episode to play from where it was left off, in the quality it was played in;
// removing an item touches only the watch state, never the library's recently watched list; the
// strip is read again each time the feed appears.
TEST_F(ContinueWatchingTest, TapPlaysOnAndRemovalForgetsOnlyTheWatchState)
{
    h.library.recordWatching(QStringLiteral("9051"), QStringLiteral("412"));
    watched(QStringLiteral("9051"), 300, 1);
    watched(QStringLiteral("9052"), 300, 2);
    open();
    feed->continueEpisode(0);
    ASSERT_TRUE(h.shell.lastPresentation());
    EXPECT_EQ(h.shell.lastPresentation()->identifier, QStringLiteral("EPDetails"));
    const QVariantMap inputs = h.shell.lastPresentation()->inputs;
    EXPECT_EQ(inputs.value("epID").toString(), QStringLiteral("9051"));
    EXPECT_EQ(inputs.value("animeID").toString(), QStringLiteral("412"));
    EXPECT_EQ(inputs.value("animeName").toString(), QStringLiteral("جزيرة الفوانيس"));
    EXPECT_EQ(inputs.value("epName").toString(), QStringLiteral("الحلقة 9051"));
    EXPECT_EQ(inputs.value("epImage300").toString(), QStringLiteral("http://127.0.0.1:1/ep/300/9051.jpg"));
    EXPECT_EQ(inputs.value("playQuality").toInt(), 2);

    feed->removeContinueEpisode(0);
    EXPECT_EQ(stripIds(), QStringList { "9052" });
    EXPECT_FALSE(h.watchState.episode(QStringLiteral("9051")));
    EXPECT_EQ(h.library.loadLastSeen(), QStringList { "412" });
    EXPECT_EQ(h.library.loadSeenSet(QStringLiteral("412")), QStringList { "9051" });
    feed->removeContinueEpisode(5); // past the end: nothing
    feed->continueEpisode(5);
    EXPECT_EQ(stripIds(), QStringList { "9052" });

    // Back from an episode, the strip shows where it was left.
    watched(QStringLiteral("9053"), 500, 0);
    ScreenFixture::hide(*feed);
    ScreenFixture::show(*feed);
    EXPECT_EQ(stripIds(), (QStringList { "9053", "9052" }));
}

// A title's episode list that no longer has a row's episode drops that row quietly; a list
// without episodes says nothing about them.
TEST_F(ContinueWatchingTest, EpisodesATitleNoLongerListsLeaveTheStrip)
{
    watched(QStringLiteral("9051"), 300, 1);
    watched(QStringLiteral("9099"), 300, 2); // gone from the server
    watched(QStringLiteral("77"), 300, 3, QStringLiteral("0"), false, QStringLiteral("500")); // another title
    const auto details = [this](const QJsonArray& episodes) {
        h.server.answerCommand(QStringLiteral("getAnimeDetails"),
            ScriptedAnswer::json(QJsonObject { { "result", episodes }, { "mainResult", QJsonArray {} } }));
        auto screen = h.create<AnimeDetailsScreen>(QStringLiteral("AnimeDetails"),
            { { "animeID", "412" }, { "animeName", "جزيرة" }, { "animeImageURL", "http://127.0.0.1:1/p/412.jpg" } });
        ASSERT_TRUE(screen);
        ScreenFixture::show(*screen);
        ASSERT_TRUE(ScreenFixture::waitFor([this] { return h.api.inFlight() == 0 && !h.shell.progressVisible(); }, 10000));
    };
    details(QJsonArray {});
    EXPECT_EQ(h.watchState.episodeCount(), 3);
    details(QJsonArray { QJsonObject { { "id", 9051 }, { "name", "الحلقة 1" } }, QJsonObject { { "id", "9052" } } });
    EXPECT_TRUE(h.watchState.episode(QStringLiteral("9051")));
    EXPECT_FALSE(h.watchState.episode(QStringLiteral("9099")));
    EXPECT_TRUE(h.watchState.episode(QStringLiteral("77")));
    EXPECT_EQ(h.watchState.title(QStringLiteral("412")).poster, QStringLiteral("http://127.0.0.1:1/p/412.jpg"));
    EXPECT_TRUE(h.shell.alerts.isEmpty());
}

} // namespace
