/*
 * Tests the behaviour screens share: answering routes while on display, loading, declared inputs,
 * alerts and the palette. Screens come from the fixture's factory, routes are posted on its
 * router, and a recording shell keeps what was opened so the tests can read it back. Most of the
 * tests turn on when a screen is shown and hidden, because that decides whether it listens and
 * when it reads its switches again.
 */
#include "core/PreferenceKeys.h"
#include "menu/FrontScreens.h"
#include "protocol/ContentRequests.h"
#include "support/ScreenFixture.h"
#include "ui/AppPalette.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// The keys are the route's, not those of the screen it opens: "epid" arrives there as "epID" and
// "image170" as "epImage".
const QVariantMap kEpisodeRoute {
    { "epid", "301" },
    { "animeID", "12" },
    { "animeName", "جزيرة الفوانيس" },
    { "hdURl", "hd" },
    { "image170", "http://img/170.jpg" },
    { "epName", "الحلقة 1" },
    { "otherURL", "" },
    { "sdURl", "sd" },
};
const QVariantMap kNewsRoute { { "newsID", "7" }, { "newsTitle", "خبر" } };

class ScreenFrameworkTest : public ::testing::Test {
protected:
    ScreenFixture f;

    // What a screen on display opens for each of the two routes.
    QStringList opened(Screen& screen)
    {
        // The shell keeps all presentations of a test, so counting from here leaves out those of
        // earlier calls.
        const qsizetype before = f.shell.presentations.size();
        // The episode goes first, so a screen that listens to both routes gives EPDetails and then
        // newsDetails. The list is read right after posting, so the answer must come within
        // post().
        f.router.post(QString(Router::openEPview), nullptr, kEpisodeRoute);
        f.router.post(QString(Router::openNewsview), nullptr, kNewsRoute);
        QStringList ids;
        for (qsizetype i = before; i < f.shell.presentations.size(); ++i) {
            const auto& p = f.shell.presentations.at(i);
            EXPECT_EQ(p.kind, RecordingShell::Presentation::Kind::Push);
            // Shows that this screen opened it, and not another one that is still listening.
            EXPECT_EQ(p.from, screen.identifier());
            ids.append(p.identifier);
        }
        return ids;
    }
};

// Which screens answer which route, for every screen of the client.
TEST_F(ScreenFrameworkTest, ListeningScreensOpenTheirRoutesOnly)
{
    // In the order in which opened() posts the routes.
    const QStringList both { "EPDetails", "newsDetails" };
    const QList<std::pair<QString, QStringList>> table {
        { "mainV", both },
        { "animeListView", both },
        { "AnimeDetails", both },
        { "RelatedAnimeList", both },
        { "EPDetails", both },
        { "favoritesView", both },
        { "lastSeenView", both },
        { "newsView", both },
        { "newsDetails", { "EPDetails" } },
        { "settingsView", both },
        { "calendarView", {} },
        { "NewAnimeDetails", {} },
        { "options", {} },
        { "optionsDetails", {} },
        { "genresTable", {} },
        { "LoginView", {} },
    };
    for (const auto& [identifier, expected] : table) {
        SCOPED_TRACE(identifier.toStdString());
        // Some screens need inputs before they can be made, so sample ones are given for all rows.
        auto screen = f.createWithSampleInputs(identifier);
        ASSERT_TRUE(screen);
        // The same two routes are posted before, during and after display; only the middle round
        // may open anything.
        EXPECT_TRUE(opened(*screen).isEmpty()) << "reacts before it has appeared";
        ScreenFixture::show(*screen);
        EXPECT_EQ(opened(*screen), expected);
        ScreenFixture::hide(*screen);
        EXPECT_TRUE(opened(*screen).isEmpty()) << "still reacts after it disappeared";
    }
}

TEST_F(ScreenFrameworkTest, OnlyTheScreenOnDisplayReacts)
{
    auto home = f.create("mainV");
    auto list = f.create("animeListView");
    ScreenFixture::show(*home);
    // The list is pushed over the home feed.
    home->willDisappear();
    // The appearance falls between the home feed's two disappearing steps, the order of a push in
    // which both screens overlap for a while.
    ScreenFixture::show(*list);
    home->didDisappear();
    // Appearing twice must not subscribe twice.
    ScreenFixture::show(*list);

    EXPECT_EQ(opened(*list), (QStringList { "EPDetails", "newsDetails" }));
    // The total since the start of the test: a second subscription of the list, or a home feed
    // still listening, would raise it.
    ASSERT_EQ(f.shell.presentations.size(), 2);
}

TEST_F(ScreenFrameworkTest, RoutedEpisodeAndNewsCarryTheirInputs)
{
    auto screen = f.create("animeListView");
    ScreenFixture::show(*screen);
    f.router.post(QString(Router::openEPview), nullptr, kEpisodeRoute);
    f.router.post(QString(Router::openNewsview), nullptr, { { "newsID", "9" } }); // no title

    ASSERT_EQ(f.shell.presentations.size(), 2);
    const QVariantMap episode = f.shell.presentations.at(0).inputs;
    // The route's names have been turned into the input names EPDetails declares.
    EXPECT_EQ(episode.value("epID"), "301");
    EXPECT_EQ(episode.value("animeID"), "12");
    EXPECT_EQ(episode.value("animeName"), "جزيرة الفوانيس");
    EXPECT_EQ(episode.value("epName"), "الحلقة 1");
    EXPECT_EQ(episode.value("epImage"), "http://img/170.jpg");
    EXPECT_EQ(episode.value("epImage300"), ""); // the route carries no image300
    // Inputs land on the opened controller as properties.
    EXPECT_EQ(f.shell.presentations.at(0).screen->property("epID"), "301");

    const QVariantMap news = f.shell.presentations.at(1).inputs;
    EXPECT_EQ(news.value("newsID"), "9");
    EXPECT_EQ(news.value("newsTitle"), "");
}

TEST_F(ScreenFrameworkTest, LoadRunsOnceAndPanGestureFollowsTheSwitchAtEachAppearance)
{
    auto screen = f.create("mainV");
    // Making a screen doesn't load it; the first appearance does.
    EXPECT_FALSE(screen->isLoaded());
    ScreenFixture::show(*screen);
    EXPECT_TRUE(screen->isLoaded());
    // With no stored value the gesture is on.
    EXPECT_TRUE(screen->panGestureEnabled());

    // The presence of the key counts, so writing false still turns the gesture off.
    f.preferences.write(QString(PreferenceKeys::enableSlide), false); // present: no gesture
    EXPECT_TRUE(screen->panGestureEnabled()) << "changes only at the next appearance";
    ScreenFixture::hide(*screen);
    ScreenFixture::show(*screen);
    EXPECT_FALSE(screen->panGestureEnabled());

    // Only removing the key brings the gesture back. Here the screen is shown again without being
    // hidden, and that too counts as an appearance.
    f.preferences.remove(QString(PreferenceKeys::enableSlide));
    ScreenFixture::show(*screen);
    EXPECT_TRUE(screen->panGestureEnabled());
}

TEST_F(ScreenFrameworkTest, FactorySetsInputsAndKnowsEveryFrontScreen)
{
    // An unknown identifier gives null instead of an empty screen.
    EXPECT_EQ(f.factory.create("noSuchScreen"), nullptr);

    auto details = f.create("AnimeDetails", { { "animeID", "12" }, { "animeName", "ناروتو" } });
    ASSERT_TRUE(details);
    EXPECT_EQ(details->identifier(), "AnimeDetails");
    EXPECT_EQ(details->property("animeName"), "ناروتو");
    EXPECT_EQ(details->inputs().size(), 2);

    const auto& front = frontScreens();
    // A front screen added or removed must be matched here.
    ASSERT_EQ(front.size(), 7);
    EXPECT_EQ(homeScreenIdentifier(), "mainV");
    QStringList ids;
    for (const auto& screen : front) {
        EXPECT_TRUE(f.factory.has(screen.identifier)) << screen.identifier.toStdString();
        // Identifiers must be unique within the list.
        EXPECT_FALSE(ids.contains(screen.identifier));
        ids.append(screen.identifier);
        // The title is held both in the front list and in the screen, and the two must agree.
        EXPECT_EQ(f.create(screen.identifier)->title(), screen.title);
    }
}

TEST_F(ScreenFrameworkTest, AlertHasOneOkButton)
{
    auto screen = f.create("mainV");
    screen->showAlert("عنوان", "رسالة");
    ASSERT_NE(f.shell.pendingAlert(), nullptr);
    EXPECT_EQ(f.shell.pendingAlert()->title, "عنوان");
    EXPECT_EQ(f.shell.pendingAlert()->message, "رسالة");
    // One action, found by its title in press() below; pressing it leaves nothing pending.
    ASSERT_EQ(f.shell.pendingAlert()->actions.size(), 1);
    EXPECT_EQ(f.shell.pendingAlert()->actions.at(0).title, "موافق");
    EXPECT_TRUE(f.shell.press("موافق"));
    EXPECT_FALSE(f.shell.hasPending());
}

// A screen with one required and one optional input.
class InputScreen final : public Screen {
    Q_OBJECT
    Q_PROPERTY(QString animeID MEMBER m_animeID REQUIRED)
    Q_PROPERTY(QString year MEMBER m_year)
public:
    using Screen::Screen;
    // It has no view: the test below deals with its inputs alone and never shows it.
    QUrl viewUrl() const override { return {}; }

private:
    QString m_animeID;
    QString m_year;
};

// Inputs are what a screen declares: a misspelt or unknown name, or a missing required one,
// opens nothing rather than a screen with a silent extra property.
TEST_F(ScreenFrameworkTest, TheFactoryRefusesInputsTheScreenDoesNotDeclare)
{
    // Two inputs are enough here, so the others EPDetails may declare are optional.
    EXPECT_TRUE(f.create("EPDetails", { { "epID", "1" }, { "animeName", "ون" } }));
    // Names are matched by case: "epId" isn't "epID".
    EXPECT_FALSE(f.create("EPDetails", { { "epId", "1" } })) << "a misspelt input";
    EXPECT_FALSE(f.create("mainV", { { "animeID", "1" } })) << "the home feed takes no input";

    // A declared REQUIRED property must be given; the others may be left out.
    InputScreen screen(f.context);
    // Lists what this class declares, in order of declaration, without the properties inherited
    // from Screen.
    EXPECT_EQ(screen.inputNames(), (QStringList { "animeID", "year" }));
    // setInputs() returns what is wrong, so an empty result means the inputs were accepted. Here
    // the required animeID is missing.
    EXPECT_FALSE(screen.setInputs({ { "year", "2020" } }).isEmpty());
    // The animeID is valid, but the bad "title" beside it refuses the whole set. The next check
    // shows that names are examined before anything is written.
    EXPECT_FALSE(screen.setInputs({ { "animeID", "1" }, { "title", "x" } }).isEmpty())
        << "Screen's own properties are no inputs";
    EXPECT_TRUE(screen.property("animeID").toString().isEmpty()) << "a refused set writes nothing";
    EXPECT_TRUE(screen.setInputs({ { "animeID", "1" } }).isEmpty());
    EXPECT_EQ(screen.property("animeID").toString(), "1");
}

TEST_F(ScreenFrameworkTest, PaletteIsDarkUntilTheLightFlagIsPresent)
{
    AppPalette palette(&f.preferences);
    // Counts the repaint signals; the palette must follow the preferences without being told by
    // the test.
    QSignalSpy changed(&palette, &AppPalette::changed);
    EXPECT_FALSE(palette.light());
    EXPECT_EQ(palette.background(), AppPalette::backgroundColor1());
    EXPECT_EQ(palette.cellBackground(), AppPalette::backgroundColor2());
    EXPECT_EQ(palette.headerBackground(), AppPalette::headerViewColor());
    EXPECT_EQ(palette.separator(), AppPalette::cellSeparatorColor());
    EXPECT_EQ(palette.text(), QColor(Qt::white));
    EXPECT_EQ(palette.placeholderName(), "placeholderDark.png");

    // The flag's value is never read: false (what the switch writes) means light.
    f.preferences.write(QString(PreferenceKeys::enableDarkMode), false);
    // One write gives one signal, not one for each colour.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(palette.light());
    EXPECT_EQ(palette.placeholderName(), "placeholder.png");
    EXPECT_EQ(palette.text(), AppPalette::lightText());
    EXPECT_EQ(palette.headerBackground(), AppPalette::lightHeaderBackground());

    f.preferences.write(QStringLiteral("messageid"), "3");
    EXPECT_EQ(changed.count(), 1) << "other keys do not repaint";
    // Removing the flag is the way back to dark, and it signals like the write did.
    f.preferences.remove(QString(PreferenceKeys::enableDarkMode));
    EXPECT_EQ(changed.count(), 2);
    EXPECT_FALSE(palette.light());

    // Fixed colour values: a change to the palette's constants has to be made here as well.
    EXPECT_EQ(AppPalette::gradientStart(), QColor::fromRgbF(0.26f, 0.4f, 1.0f));
    EXPECT_EQ(AppPalette::gradientEnd(), QColor::fromRgbF(0.08f, 0.75f, 1.0f));
    EXPECT_EQ(AppPalette::backgroundColor2(), QColor::fromRgbF(0.16f, 0.16f, 0.18f));
}

} // namespace

#include "ScreenFrameworkTest.moc"
