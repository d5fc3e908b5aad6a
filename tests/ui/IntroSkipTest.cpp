#include "TestFilms.h"
#include "platform/MpvPlayer.h"
#include "ui/IntroChapters.h"
#include "ui/IntroSkip.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using introchapters::Kind;

struct TitleCase {
    const char* title;
    Kind kind;
};

void PrintTo(const TitleCase& c, std::ostream* os)
{
    *os << '"' << c.title << '"';
}

class ChapterTitleTest : public ::testing::TestWithParam<TitleCase> { };

TEST_P(ChapterTitleTest, NamesTheOpeningOrTheEndingTrimmedAndWhateverTheCase)
{
    EXPECT_EQ(introchapters::kindOf(QString::fromUtf8(GetParam().title)), GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(Titles, ChapterTitleTest,
    ::testing::Values(TitleCase { "Opening", Kind::Opening }, TitleCase { "  opening\t", Kind::Opening },
        TitleCase { "OP", Kind::Opening }, TitleCase { "op", Kind::Opening }, TitleCase { "INTRO", Kind::Opening },
        TitleCase { "المقدمة", Kind::Opening }, TitleCase { " مقدمة ", Kind::Opening },
        TitleCase { "الشارة", Kind::Opening }, TitleCase { "شارة البداية", Kind::Opening },
        TitleCase { "Ending", Kind::Ending }, TitleCase { "ed", Kind::Ending }, TitleCase { "Outro", Kind::Ending },
        TitleCase { "CREDITS", Kind::Ending }, TitleCase { "الخاتمة", Kind::Ending },
        TitleCase { "النهاية", Kind::Ending }, TitleCase { "شارة النهاية", Kind::Ending },
        // Only the whole title counts.
        TitleCase { "Episode", Kind::Other }, TitleCase { "Opening 2", Kind::Other },
        TitleCase { "Opening!", Kind::Other }, TitleCase { "Prologue", Kind::Other }, TitleCase { "شارة", Kind::Other },
        TitleCase { "Edit", Kind::Other }, TitleCase { "", Kind::Other }));

struct SkipCase {
    const char* name;
    QList<introchapters::Chapter> chapters;
    double position;
    double introLength;
    std::optional<Kind> kind; // none: no skip
    double to = 0;
};

void PrintTo(const SkipCase& c, std::ostream* os)
{
    *os << c.name;
}

class SkipAtTest : public ::testing::TestWithParam<SkipCase> { };

TEST_P(SkipAtTest, LandsAtTheEndOfTheOpeningOrEndingItIsIn)
{
    const SkipCase& c = GetParam();
    const auto skip = introchapters::skipAt(c.chapters, c.position, 1420, c.introLength);
    ASSERT_EQ(skip.has_value(), c.kind.has_value());
    if (skip) {
        EXPECT_EQ(skip->kind, *c.kind);
        EXPECT_DOUBLE_EQ(skip->to, c.to);
    }
}

const QList<introchapters::Chapter> kNamed { { "Opening", 0 }, { "Episode", 90 }, { "Ending", 1300 } };
const QList<introchapters::Chapter> kUnnamed { { "Part A", 0 }, { "Part B", 700 } };

INSTANTIATE_TEST_SUITE_P(Positions, SkipAtTest,
    ::testing::Values(SkipCase { "openingStart", kNamed, 0, 0, Kind::Opening, 90 },
        SkipCase { "openingLast", kNamed, 89.9, 0, Kind::Opening, 90 },
        SkipCase { "episode", kNamed, 90, 0, std::nullopt },
        SkipCase { "ending", kNamed, 1300, 0, Kind::Ending, 1420 },
        // With an opening chapter, a marked length does not apply.
        SkipCase { "markIgnored", kNamed, 95, 120, std::nullopt },
        SkipCase { "noChaptersMarked", {}, 10, 85, Kind::Opening, 85 },
        SkipCase { "noChaptersPastMark", {}, 85, 85, std::nullopt },
        SkipCase { "noChaptersUnmarked", {}, 10, 0, std::nullopt },
        SkipCase { "chaptersWithoutOpening", kUnnamed, 10, 85, Kind::Opening, 85 }),
    [](const auto& info) { return std::string(info.param.name); });

// The skip and the mark on the real engine: a film in the chapters "Opening" and "Episode", and
// one without chapters whose title has no intro length yet.
class IntroSkipPlayerTest : public ::testing::Test {
protected:
    static bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 20000); }

    QTemporaryDir dir;
    MpvPlayer player { MpvPlayer::Output::Headless };
    IntroSkip skip;
};

TEST_F(IntroSkipPlayerTest, AnOpeningChapterIsSkippedToItsEnd)
{
    const QString film = dir.filePath(QStringLiteral("chaptered.mp4"));
    ASSERT_TRUE(testFilms::make(film, { 4, false, { { QStringLiteral("Opening"), 0 }, { QStringLiteral("Episode"), 2 } } }));
    ASSERT_TRUE(player.handle());
    skip.setTitle(IntroSkip::Title { 0, [](double) { } });
    skip.setPlayer(&player);
    player.load(QUrl::fromLocalFile(film));
    ASSERT_TRUE(waitFor([&] { return skip.skipShown(); }));
    EXPECT_EQ(skip.skipText(), QStringLiteral("تخطي المقدمة"));
    EXPECT_FALSE(skip.markShown()) << "the chapters say where the opening ends";

    skip.skip();
    ASSERT_TRUE(waitFor([&] { return player.position() >= 2; }));
    EXPECT_LT(player.position(), 3);
    EXPECT_FALSE(skip.skipShown());
}

TEST_F(IntroSkipPlayerTest, WithoutChaptersTheMarkKeepsThePositionAsTheIntroLength)
{
    const QString film = dir.filePath(QStringLiteral("plain.mp4"));
    ASSERT_TRUE(testFilms::make(film, { 4 }));
    ASSERT_TRUE(player.handle());
    QList<double> kept;
    skip.setTitle(IntroSkip::Title { 0, [&kept](double seconds) { kept.append(seconds); } });
    skip.setPlayer(&player);
    player.load(QUrl::fromLocalFile(film));
    ASSERT_TRUE(waitFor([&] { return skip.markShown() && player.position() > 1; }));
    EXPECT_FALSE(skip.skipShown());

    player.setPaused(true);
    ASSERT_TRUE(waitFor([&] { return player.paused(); }));
    skip.markIntroEnd();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_NEAR(kept.first(), player.position(), 0.01);
    EXPECT_DOUBLE_EQ(skip.introLength(), kept.first());

    // Back before the mark, the skip shows and lands on it.
    player.seek(0.2);
    ASSERT_TRUE(waitFor([&] { return skip.skipShown(); }));
    skip.skip();
    ASSERT_TRUE(waitFor([&] { return player.position() >= kept.first() - 0.05; }));
    EXPECT_TRUE(waitFor([&] { return !skip.skipShown(); }));

    // A video of no known title offers no mark.
    skip.setTitle(std::nullopt);
    EXPECT_FALSE(skip.markShown());
}

} // namespace
