/*
 * Drives the related titles screen against a scripted server answer and reads back the rows it
 * shows. The usual path is to script getRelatedAnime, call open() to create and show the screen
 * and wait for the network, then compare shownIds(). The tests cover the single request and its
 * parameters, searching and selecting in the narrowed list, and failed or null answers.
 */
#include "ScreenFixture.h"

#include "core/PreferenceKeys.h"
#include "ui/JsonListModel.h"
#include "details/RelatedAnimeListScreen.h"

#include <gtest/gtest.h>

namespace {

// The family as the server orders it; keywords in mixed case, one accented, one missing.
const char* kFamily = R"({"result":[
    {"id":"7","name":"Root","status":"s","year":"2001","image":"","keywords":"Pokemon First"},
    {"id":"8","name":"Second","keywords":"POKÉMON second"},
    {"id":"9","name":"Third"},
    {"id":"10","name":"Movie","keywords":"pokemon movie"}]})";

class RelatedAnimeListTest : public ::testing::Test {
protected:
    // The server's answer has to be scripted before this call, because showing the screen starts
    // the load. A second call replaces the screen with a new one, which loads again.
    void open()
    {
        related = h.create<RelatedAnimeListScreen>(
            QStringLiteral("RelatedAnimeList"), { { "animeID", "42" }, { "rootID", "7" } });
        ASSERT_TRUE(related);
        ScreenFixture::show(*related);
        EXPECT_TRUE(ScreenFixture::waitFor([this] { return h.api.inFlight() == 0; }, 10000));
    }
    // Reads the rows as currently narrowed by a search, in display order, so it checks both
    // content and sequence.
    [[nodiscard]] QStringList shownIds() const
    {
        QStringList ids;
        for (int row = 0; row < related->rows()->count(); ++row)
            ids.append(related->rows()->record(row).value("id").toString());
        return ids;
    }

    // Declared before the screen: members are destroyed in reverse order, so the screen goes
    // first, while the fixture it was created from still exists.
    ScreenFixture h;
    std::unique_ptr<RelatedAnimeListScreen> related;
};

TEST_F(RelatedAnimeListTest, AsksOnceWithTheModesFixedAtLoadAndKeepsTheServersOrder)
{
    h.server.answerCommand(QStringLiteral("getRelatedAnime"), ScriptedAnswer::json(kFamily));
    open();
    EXPECT_EQ(related->title(), QStringLiteral("ذات صلة"));
    // The flag changes after the load. Hiding and showing again must neither send a second request
    // nor alter the first, whose body still carries cmode=0.
    h.preferences.setFlag(PreferenceKeys::enableChildrenMode, true);
    ScreenFixture::hide(*related);
    ScreenFixture::show(*related);

    const auto requests = h.server.requestsFor(QStringLiteral("getRelatedAnime"));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().body, QByteArray("animeID=42&cmode=0&command=getRelatedAnime&hiddenMode=0&rootID=7"));
    EXPECT_EQ(shownIds(), (QStringList { "7", "8", "9", "10" }));
}

TEST_F(RelatedAnimeListTest, SearchIgnoresLetterCaseOnlyAndSelectionFollowsTheNarrowedList)
{
    h.server.answerCommand(QStringLiteral("getRelatedAnime"), ScriptedAnswer::json(kFamily));
    open();
    related->filterContentForSearchText(QStringLiteral("POKEMON"));
    EXPECT_EQ(shownIds(), (QStringList { "7", "10" })); // not the accented one, not the one without keywords
    // Case folding covers the accented letter too: "pokémon" finds "POKÉMON second", while the
    // plain "e" of the other two does not match "é".
    related->filterContentForSearchText(QStringLiteral("pokémon"));
    EXPECT_EQ(shownIds(), QStringList { "8" });

    // Row 0 of the narrowed list is title 8. Indexing the full family instead would open title 7.
    related->selectRow(0);
    ASSERT_TRUE(h.shell.lastPresentation());
    EXPECT_EQ(h.shell.lastPresentation()->identifier, QStringLiteral("AnimeDetails"));
    EXPECT_EQ(h.shell.lastPresentation()->inputs.value("animeID"), QStringLiteral("8"));

    // An empty search text lifts the narrowing and brings all four rows back, including the one
    // without keywords.
    related->filterContentForSearchText(QString());
    EXPECT_EQ(shownIds().size(), 4);
}

TEST_F(RelatedAnimeListTest, FailureAndEmptyAnswersLeaveAnEmptyList)
{
    h.server.answerCommand(QStringLiteral("getRelatedAnime"), ScriptedAnswer::json("{}", 500));
    open();
    ASSERT_TRUE(h.shell.pendingAlert());
    EXPECT_EQ(h.shell.pendingAlert()->title, QStringLiteral("خطأ في الاتصال"));
    EXPECT_EQ(related->rows()->count(), 0);

    // Dismisses the first alert, so that hasPending() below speaks for the second load alone.
    h.shell.press(QStringLiteral("موافق"));
    // A null result counts as a valid answer with no rows, so unlike the 500 above it raises no
    // alert.
    h.server.answerCommand(QStringLiteral("getRelatedAnime"), ScriptedAnswer::json(R"({"result":null})"));
    open();
    EXPECT_FALSE(h.shell.hasPending());
    EXPECT_EQ(related->rows()->count(), 0);
}

} // namespace
