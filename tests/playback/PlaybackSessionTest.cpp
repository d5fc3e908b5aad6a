#include "TestFilms.h"
#include "library/WatchStateStore.h"
#include "platform/MpvPlayer.h"
#include "ui/PlaybackSession.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Generous: the engine runs at real speed beside other programs on a busy machine.
constexpr int kWaitMs = 20000;
const QDateTime kNow = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);

bool waitFor(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, kWaitMs);
}

EpisodeWatch episodeOf(const QString& id, const QString& title = QStringLiteral("7"))
{
    EpisodeWatch e;
    e.episodeId = id;
    e.titleId = title;
    e.episodeName = QStringLiteral("الحلقة ") + id;
    e.titleName = QStringLiteral("جزيرة الفوانيس");
    e.quality = QStringLiteral("2");
    e.cmode = QStringLiteral("0");
    return e;
}

// ---- The rules, as tables ---------------------------------------------------------------------

TEST(PlaybackSessionRules, WhereAPlayStarts)
{
    using Start = PlaybackSession::Start;
    const double d = 1440;
    const struct {
        double position, duration;
        Start start;
    } cases[] = {
        { 9.9, d, Start::FromZero }, // too early to ask
        { 10, d, Start::AskToResume },
        { 0.95 * d - 0.01, d, Start::AskToResume }, // just under the end share
        { 0.95 * d, d, Start::FinishedFromZero },
        { d, d, Start::FinishedFromZero },
        { 600, 0, Start::FromZero }, // a length never known (a live stream)
        { 0, d, Start::FromZero },
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlaybackSession::startFor(c.position, c.duration), c.start) << c.position << " of " << c.duration;
}

TEST(PlaybackSessionRules, ARememberedTrackIsFoundByLanguageThenTitle)
{
    const auto track = [](int id, const char* lang, const char* title) {
        return QVariantMap { { "value", id }, { "lang", QString::fromLatin1(lang) },
            { "title", QString::fromLatin1(title) } };
    };
    const QVariantList tracks { track(1, "jpn", "Original"), track(2, "ara", "Dub"), track(3, "ara", "Signs") };
    const struct {
        const char *lang, *title;
        std::optional<int> id;
    } cases[] = {
        { "ara", "Signs", 3 }, // language and title
        { "ara", "Commentary", 2 }, // the language's first when no title matches
        { "eng", "Dub", std::nullopt }, // another language: the file's default stays
        { "", "", std::nullopt }, // nothing remembered
        { "no", "", 0 }, // turned off
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlaybackSession::matchingTrack(tracks, QString::fromLatin1(c.lang), QString::fromLatin1(c.title)), c.id)
            << c.lang << "/" << c.title;
}

// ---- With the engine ------------------------------------------------------------------------------

class PlaybackSessionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        film = dir->filePath(QStringLiteral("thirty-seconds.mkv"));
        made = testFilms::make(film, { 30, true });
    }
    static void TearDownTestSuite()
    {
        delete dir;
        dir = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(made) << "the test film could not be made (is ffmpeg installed?)";
        store = std::make_unique<WatchStateStore>(m_dir.filePath(QStringLiteral("watchState.sqlite")));
    }

    // A session for `e` on a fresh headless player, playing the film.
    struct Play {
        std::unique_ptr<MpvPlayer> player = std::make_unique<MpvPlayer>(MpvPlayer::Output::Headless);
        std::unique_ptr<PlaybackSession> session;
    };
    Play play(const EpisodeWatch& e, bool recordsEpisodes = true, const std::function<void(PlaybackSession&)>& setUp = {})
    {
        Play p;
        p.session = std::make_unique<PlaybackSession>(store.get(), e, recordsEpisodes, [] { return kNow; });
        p.session->setSaveInterval(100);
        if (setUp)
            setUp(*p.session);
        p.session->attach(p.player.get());
        p.player->load(QUrl::fromLocalFile(film));
        return p;
    }
    void saveRow(const QString& id, double position, double duration = 30)
    {
        EpisodeWatch e = episodeOf(id);
        e.position = position;
        e.duration = duration;
        e.lastPlayed = kNow.addDays(-7);
        store->saveEpisode(e);
    }
    [[nodiscard]] double savedPosition(const QString& id) const
    {
        return store->episode(id) ? store->episode(id)->position : -1;
    }

    static inline QTemporaryDir* dir = nullptr;
    static inline QString film;
    static inline bool made = false;
    QTemporaryDir m_dir;
    std::unique_ptr<WatchStateStore> store;
};

// Left off at 12 s: the question shows over the paused start; "continue" goes back there and
// the saves carry on from there.
TEST_F(PlaybackSessionTest, AnEpisodeLeftOffIsResumedWhereItWasLeft)
{
    saveRow(QStringLiteral("1"), 12);
    Play p = play(episodeOf(QStringLiteral("1")));
    ASSERT_TRUE(waitFor([&] { return p.session->resumeAsked(); }));
    EXPECT_EQ(p.session->resumeText(), QStringLiteral("متابعة من 0:12"));
    EXPECT_EQ(p.session->restartText(), QStringLiteral("من البداية"));
    ASSERT_TRUE(waitFor([&] { return p.player->paused(); })) << "the start waits for the answer";
    QTest::qWait(300);
    EXPECT_EQ(savedPosition("1"), 12) << "nothing is saved while the question is open";

    p.session->resume();
    EXPECT_FALSE(p.session->resumeAsked());
    ASSERT_TRUE(waitFor([&] { return savedPosition("1") > 12.2; }));
    EXPECT_LT(savedPosition("1"), 16);
    EXPECT_EQ(store->episode("1")->lastPlayed, kNow);
    EXPECT_EQ(store->episode("1")->quality, QStringLiteral("2"));
    EXPECT_NEAR(store->episode("1")->duration, 30, 0.5);
}

// No answer: after the wait it resumes by itself; "from the start" starts at 0; play pressed
// over the question goes on from where the player is; an opener that chose to resume (the
// continue strip) is not asked.
TEST_F(PlaybackSessionTest, TheQuestionsOtherWays)
{
    saveRow(QStringLiteral("2"), 20);
    saveRow(QStringLiteral("3"), 20);
    saveRow(QStringLiteral("4"), 20);
    {
        Play p = play(episodeOf(QStringLiteral("2")), true, [](PlaybackSession& s) { s.setAnswerWait(200); });
        ASSERT_TRUE(waitFor([&] { return p.session->resumeAsked(); }));
        ASSERT_TRUE(waitFor([&] { return !p.session->resumeAsked(); }));
        ASSERT_TRUE(waitFor([&] { return p.player->position() > 20 && !p.player->paused(); }));
    }
    {
        Play p = play(episodeOf(QStringLiteral("3")));
        ASSERT_TRUE(waitFor([&] { return p.session->resumeAsked(); }));
        p.session->restart();
        ASSERT_TRUE(waitFor([&] { return savedPosition("3") < 5; }));
        EXPECT_LT(p.player->position(), 5);
    }
    {
        // Play pressed over the question answers it: on from where the player is, no seek later.
        saveRow(QStringLiteral("7"), 20);
        Play p = play(episodeOf(QStringLiteral("7")), true, [](PlaybackSession& s) { s.setAnswerWait(300); });
        ASSERT_TRUE(waitFor([&] { return p.session->resumeAsked() && p.player->paused(); }));
        p.player->setPaused(false);
        ASSERT_TRUE(waitFor([&] { return !p.session->resumeAsked(); }));
        QTest::qWait(600);
        EXPECT_LT(p.player->position(), 5);
    }
    {
        Play p = play(episodeOf(QStringLiteral("4")), true, [](PlaybackSession& s) { s.setResumesWithoutAsking(true); });
        ASSERT_TRUE(waitFor([&] { return p.player->position() > 20; }));
        EXPECT_FALSE(p.session->resumeAsked());
    }
}

// Watched to the end share: marked finished and started again from 0 without a question; played
// to its end, the episode is saved finished and the session says so.
TEST_F(PlaybackSessionTest, TheEndIsFinished)
{
    saveRow(QStringLiteral("5"), 29);
    {
        Play p = play(episodeOf(QStringLiteral("5")));
        ASSERT_TRUE(waitFor([&] { return p.player->position() > 0.3; }));
        EXPECT_FALSE(p.session->resumeAsked());
        EXPECT_LT(p.player->position(), 5);
    }
    EXPECT_LT(savedPosition("5"), 5) << "the new watch is saved from where it is";
    EXPECT_FALSE(store->episode("5")->finished);

    Play p = play(episodeOf(QStringLiteral("6")));
    QSignalSpy ended(p.session.get(), &PlaybackSession::ended);
    ASSERT_TRUE(waitFor([&] { return p.player->position() > 0.3; }));
    p.player->seek(28.5);
    ASSERT_TRUE(waitFor([&] { return ended.count() == 1; }));
    ASSERT_TRUE(store->episode("6"));
    EXPECT_TRUE(store->episode("6")->finished);
    EXPECT_TRUE(store->unfinished(-1).isEmpty());
}

// The user's choices stay with the title: the next episode opens with the same speed and
// tracks; volume and mute are the player's, for every title. With recording turned off, no
// episode row is written, but the choices still are.
TEST_F(PlaybackSessionTest, TheNextEpisodeOpensWithTheTitlesChoices)
{
    {
        Play p = play(episodeOf(QStringLiteral("10")), false);
        ASSERT_TRUE(waitFor([&] { return p.player->position() > 0.3 && p.player->audioTracks().size() == 2; }));
        EXPECT_EQ(p.player->audioTrack(), 1);
        p.player->setAudioTrack(2);
        p.player->setSubtitleTrack(2);
        p.player->setSpeed(1.5);
        p.player->setVolume(40);
        p.player->setMuted(true);
        ASSERT_TRUE(waitFor([&] {
            const TitleMemory t = store->title("7");
            return t.speed == 1.5 && t.audioLang == "ara" && t.subLang == "eng" && store->muted();
        })) << store->title("7").audioLang.toStdString();
    }
    EXPECT_FALSE(store->episode("10")) << "recording is off";
    const TitleMemory memory = store->title("7");
    EXPECT_EQ(memory.audioTitle, QStringLiteral("Dub"));
    EXPECT_EQ(memory.subTitle, QStringLiteral("Full"));
    EXPECT_EQ(store->volume(), 40);

    Play next = play(episodeOf(QStringLiteral("11")));
    ASSERT_TRUE(waitFor([&] { return next.player->audioTrack() == 2 && next.player->subtitleTrack() == 2; }));
    ASSERT_TRUE(waitFor([&] { return next.player->speed() == 1.5 && next.player->volume() == 40 && next.player->muted(); }));

    // Another title keeps the file's own tracks and normal speed, but the same volume.
    Play other = play(episodeOf(QStringLiteral("20"), QStringLiteral("8")));
    ASSERT_TRUE(waitFor([&] { return other.player->position() > 0.3 && other.player->volume() == 40; }));
    EXPECT_EQ(other.player->audioTrack(), 1);
    EXPECT_EQ(other.player->speed(), 1.0);
}

// Saved while it plays, on pause and when the session ends (the player closing).
TEST_F(PlaybackSessionTest, WhereItIsIsSavedAsItPlays)
{
    Play p = play(episodeOf(QStringLiteral("30")));
    ASSERT_TRUE(waitFor([&] { return savedPosition("30") > 0.5; })) << "saved as it plays";
    p.player->setPaused(true);
    ASSERT_TRUE(waitFor([&] { return p.player->paused(); }));
    const double pausedAt = p.player->position();
    ASSERT_TRUE(waitFor([&] { return std::abs(savedPosition("30") - pausedAt) < 0.05; }));
    p.player->seek(17);
    ASSERT_TRUE(waitFor([&] { return std::abs(savedPosition("30") - 17) < 0.3; })) << "after a seek";
    p.player->setPaused(false);
    ASSERT_TRUE(waitFor([&] { return p.player->position() > 17.5; }));
    const double before = p.player->position();
    p.session.reset(); // the player closes
    EXPECT_GE(savedPosition("30"), before - 0.2);
}

} // namespace
