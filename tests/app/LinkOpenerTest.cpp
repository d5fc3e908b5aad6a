/*
 * Runs LinkOpener inside the test process and judges it by what the recording shell was asked to
 * present or to alert. The helper open() parses a link, gives it to a fresh opener and waits for
 * either outcome; the tests then compare the presentations with m_before, the count once the
 * fixture's own screen was up. A title link costs one request, and an episode link a second one
 * for the title's episode list. An unknown id or a missing connection ends in one alert.
 */
#include "app/desktop/LinkOpener.h"
#include "AlertTexts.h"
#include "OpenedEpisode.h"
#include "ScreenFixture.h"

#include <gtest/gtest.h>

namespace {

// Links opened over the screen on display, against a server that knows title 42 and its
// episodes 901 and 902.
class LinkOpenerTest : public ::testing::Test {
protected:
    LinkOpenerTest()
    {
        // The id is a number here, while the tests expect the text "42": the answer may carry it
        // in either form.
        h.server.answerCommand(QStringLiteral("getFavorite"),
            ScriptedAnswer::json(QJsonObject { { "result",
                QJsonArray { QJsonObject { { "id", 42 }, { "name", "جزيرة الفوانيس" }, { "status", "مستمر" },
                    { "year", "2024" }, { "image", "http://127.0.0.1:1/p.png" } } } } }));
        h.server.answerCommand(QStringLiteral("getAnimeDetails"),
            ScriptedAnswer::json(QJsonObject { { "result",
                QJsonArray { QJsonObject { { "id", "901" }, { "name", "الحلقة 1" } },
                    QJsonObject { { "id", "902" }, { "name", "الحلقة 2" },
                        { "image170", "http://127.0.0.1:1/e.png" }, { "enableComment", 1 } } } } }));
        m_display = h.create(QStringLiteral("settingsView"));
        ScreenFixture::show(*m_display);
        // Taken after the settings screen is shown, so that whatever its display records is not
        // mistaken for the work of a link.
        m_before = h.shell.presentations.size();
    }
    // The text must be a valid link, since the parse result is used unchecked. The wait ends at
    // the first new presentation or at any alert, so a test that opens several links has to clear
    // the alerts in between.
    void open(const char* text)
    {
        h.server.clearRequests();
        const LinkOpener opener(h.context, [this] { return m_display.get(); });
        opener.open(*TavloraLink::parse(QString::fromUtf8(text)));
        ScreenFixture::waitFor(
            [this] { return h.shell.presentations.size() > m_before || !h.shell.alerts.isEmpty(); });
    }
    [[nodiscard]] QStringList commands() const { return h.server.commands(); }

    ScreenFixture h;
    std::unique_ptr<Screen> m_display;
    qsizetype m_before = 0;
};

TEST_F(LinkOpenerTest, ATitleLinkAsksForThatOneTitleAndOpensItByTheTitleRule)
{
    // Set before the link is opened, because the request takes its cmode from the preferences of
    // that moment.
    h.preferences.setFlag(QStringLiteral("enableChildrenMode"), true);
    open("tavlora://anime/42");
    ASSERT_EQ(h.shell.presentations.size(), m_before + 1);
    const RecordingShell::Presentation& opened = h.shell.presentations.last();
    EXPECT_EQ(opened.identifier, QStringLiteral("AnimeDetails"));
    EXPECT_EQ(opened.inputs.value("animeID").toString(), QStringLiteral("42"));
    EXPECT_EQ(opened.inputs.value("animeName").toString(), QStringLiteral("جزيرة الفوانيس"));
    EXPECT_EQ(opened.inputs.value("year").toString(), QStringLiteral("2024"));
    ASSERT_EQ(commands(), QStringList { "getFavorite" });
    const RecordedRequest& request = h.server.requests().first();
    EXPECT_EQ(request.formValues(QStringLiteral("favoriteIDs[]")), QStringList { "42" });
    EXPECT_EQ(request.formValue(QStringLiteral("cmode")), QStringLiteral("1"));
    EXPECT_EQ(request.formValue(QStringLiteral("hiddenMode")), QStringLiteral("0"));
}

TEST_F(LinkOpenerTest, AnEpisodeLinkOpensTheEpisodeWhoseIdIsTheLinks)
{
    open("tavlora://episode/902?animeID=42");
    ASSERT_EQ(h.shell.presentations.size(), m_before + 1);
    // 902 is the second episode in the answer, so an opener that simply took the first would fail
    // here.
    EXPECT_EQ(openedEpisode(h.shell.presentations.last()),
        QStringList({ "EPDetails", "902", "42", "جزيرة الفوانيس", "الحلقة 2" }));
    EXPECT_EQ(commands(), QStringList({ "getFavorite", "getAnimeDetails" }));
    EXPECT_EQ(h.server.requests().last().formValue(QStringLiteral("animeID")), QStringLiteral("42"));
}

TEST_F(LinkOpenerTest, AnIdTheServerDoesNotReturnOpensNothingAndSaysSo)
{
    // The scripted answers ignore the id asked for: a request for title 7 still returns title 42.
    // The opener must therefore compare ids itself, for the title as well as for the episode.
    for (const char* link :
        { "tavlora://anime/7", "tavlora://episode/903?animeID=42", "tavlora://episode/902?animeID=7" }) {
        SCOPED_TRACE(link);
        h.shell.alerts.clear();
        open(link);
        EXPECT_EQ(h.shell.presentations.size(), m_before);
        ASSERT_EQ(h.shell.alerts.size(), 1);
        EXPECT_EQ(h.shell.alerts.first().title, QStringLiteral("لا يمكن فتح هذا الرابط"));
        ASSERT_TRUE(h.shell.press(QStringLiteral("موافق")));
    }
}

TEST_F(LinkOpenerTest, OfflineTheLinkSendsNothing)
{
    h.connectivity.setConnected(false);
    open("tavlora://anime/42");
    // open() emptied the record first, so zero means that the connection is tested before anything
    // is sent.
    EXPECT_EQ(h.server.requestCount(), 0);
    ASSERT_EQ(h.shell.alerts.size(), 1);
    EXPECT_EQ(h.shell.alerts.first().title, kNoConnection);
}

} // namespace
