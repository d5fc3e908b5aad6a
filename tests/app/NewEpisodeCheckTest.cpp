/*
 * Runs NewEpisodeCheck against a scripted server and a fake notification server on a private bus,
 * and compares what it announces with what it asked for and stored. A run reads the feed, keeps
 * the entries whose title is on a library list, finds each announced episode by name in the
 * title's episode list, shows it with its picture and remembers it. runCheck() builds a new check
 * each time over the same library, image cache and announced list, which stands for a restart. One
 * test connects the opened signal to the push service and follows the user's answer as far as the
 * episode screen.
 */
#include "app/desktop/NewEpisodeCheck.h"
#include "FakeNotificationServer.h"
#include "OpenedEpisode.h"
#include "PrivateSessionBus.h"
#include "ScreenFixture.h"
#include "TestPictures.h"
#include "app/AppDelegate.h"
#include "core/AnnouncedEpisodes.h"
#include "core/PreferenceKeys.h"
#include "library/ListKind.h"
#include "platform/DesktopNotifications.h"
#include "platform/DesktopPushService.h"
#include "platform/ImageLoader.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// The home feed's newest episodes: a favourite's new episode, a title on no list, a listed title
// whose episode list lacks the announced name, and one whose episode has no picture (a payload the
// routing would refuse). The answer carries server settings that a
// screen would store (a newer version, a message of the day); the check must not.
class NewEpisodeCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_bus.address().isEmpty()) << m_bus.error().toStdString();
        m_fake = std::make_unique<FakeNotificationServer>(
            m_bus.connect(QStringLiteral("server")), m_capabilities);
        ASSERT_TRUE(m_fake->registered());
        // Client and server have separate connections, so calls, actions and closings really cross
        // the bus and reach the other side only while the event loop runs.
        m_notifications = std::make_unique<DesktopNotifications>(m_bus.connect(QStringLiteral("client")));

        // Three different lists, since a title on any of them is looked up; 43 stays off all
        // three. 44 is added as a number and the others as text.
        h.library.addToList(QStringLiteral("42"), ListKind::Favourites);
        h.library.addToList(44, ListKind::WatchLater);
        h.library.addToList(QStringLiteral("45"), ListKind::Watched);
        for (const char* id : { "902", "950" })
            h.server.answerPath(QStringLiteral("/pictures/%1.png").arg(QLatin1String(id)),
                ScriptedAnswer::withType("image/png", pngBytes(QSize(17, 10), Qt::red)));
        // m_feed and the episode lists are read when a request comes in, so a test can change them
        // between two runs. The pictures get no answer here and are left to the ones set by path
        // above.
        h.server.setHandler([this](const RecordedRequest& request) -> std::optional<ScriptedAnswer> {
            if (request.command() == QLatin1String("getNewEpAndAnime"))
                return ScriptedAnswer::json(m_feed);
            if (request.command() == QLatin1String("getAnimeDetails"))
                return ScriptedAnswer::json(
                    details(request.formValue(QStringLiteral("animeID")).value_or(QString())));
            return std::nullopt;
        });
        // The starting point for the check that a run stores nothing; a test that changes a
        // preference itself has to take it again.
        m_preferencesBefore = preferencesFile();
    }

    // Each title stands for one outcome. 42 holds the announced name in its second entry, with a
    // numeric id; 44 holds episode 4 where the feed announces 5; 45 holds the right name but an
    // empty picture. Any other id gets an empty list.
    QJsonObject details(const QString& animeID) const
    {
        QJsonArray episodes;
        if (animeID == QLatin1String("42")) {
            episodes = { QJsonObject {
                             { "id", "901" }, { "name", "الحلقة 1" }, { "image170", picture("901") } },
                QJsonObject { { "id", 902 }, { "name", m_newEpisodeName }, { "image170", picture("902") } } };
        } else if (animeID == QLatin1String("44")) {
            episodes
                = { QJsonObject { { "id", "950" }, { "name", "الحلقة 4" }, { "image170", picture("950") } } };
        } else if (animeID == QLatin1String("45")) {
            episodes = { QJsonObject { { "id", "960" }, { "name", "الحلقة 6" }, { "image170", "" } } };
        }
        return { { "result", episodes }, { "mainResult", QJsonArray { QJsonObject { { "age", "13" } } } },
            { "SettingsResult", QJsonObject { { "version", "9.0" } } } };
    }
    QString picture(const char* id) const
    {
        return h.server.url(QStringLiteral("/pictures/%1.png").arg(QLatin1String(id))).toString();
    }
    // A missing file reads as "(none)" and not as empty, so a run that merely created the file
    // would be noticed too.
    QByteArray preferencesFile() const
    {
        QFile file(h.config.preferencesPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    }

    // One check, to its end, by a check made afresh (as after a restart).
    void runCheck()
    {
        // The check stays in m_check after it has finished, because the user's answer to a
        // notification comes later and is reported through its signals.
        m_check = std::make_unique<NewEpisodeCheck>(
            h.preferences, h.library, h.api, m_images, *m_notifications, m_announced);
        QSignalSpy finished(m_check.get(), &NewEpisodeCheck::finished);
        m_check->run();
        ASSERT_TRUE(finished.wait(10'000));
    }

    // One entry per request in the form command:animeID, such as getAnimeDetails:42; the feed
    // request has no title and ends at the colon. Picture downloads carry no command and are left
    // out.
    QStringList commandsSent() const
    {
        QStringList commands;
        for (const RecordedRequest& request : h.server.requests()) {
            if (!request.command().isEmpty())
                commands.append(request.command() + QLatin1Char(':')
                    + request.formValue(QStringLiteral("animeID")).value_or(QString()));
        }
        return commands;
    }

    QStringList m_capabilities { QStringLiteral("actions"), QStringLiteral("body") };
    ScreenFixture h;
    PrivateSessionBus m_bus;
    std::unique_ptr<FakeNotificationServer> m_fake;
    std::unique_ptr<DesktopNotifications> m_notifications;
    // This cache and the announced list below use the network and the folder of h, so h has to be
    // declared, and thereby built, before them.
    ImageLoader m_images { &h.network, QDir(h.dir.path()).filePath(QStringLiteral("images")) };
    AnnouncedEpisodes m_announced { AnnouncedEpisodes::pathIn(h.dir.path()) };
    // Declared after the objects it was given, so that it is destroyed before them.
    std::unique_ptr<NewEpisodeCheck> m_check;
    // Must equal the epName that the feed gives for 42, or the episode is not found and nothing is
    // announced.
    QString m_newEpisodeName = QStringLiteral("الحلقة 2");
    // The first and the last entry are the same episode, with the title's id once as a number and
    // once as text. They must count as one.
    QJsonObject m_feed {
        { "result2",
            QJsonArray {
                QJsonObject { { "id", 42 }, { "name", "جزيرة الفوانيس" }, { "epName", "الحلقة 2" } },
                QJsonObject { { "id", "43" }, { "name", "ليس في القوائم" }, { "epName", "الحلقة 9" } },
                QJsonObject { { "id", "44" }, { "name", "بلا حلقة" }, { "epName", "الحلقة 5" } },
                QJsonObject { { "id", "45" }, { "name", "بلا صورة" }, { "epName", "الحلقة 6" } },
                QJsonObject { { "id", "42" }, { "name", "جزيرة الفوانيس" }, { "epName", "الحلقة 2" } },
            } },
        { "SettingsResult",
            QJsonObject { { "version", "9.0" },
                { "message",
                    QJsonObject { { "id", "3" }, { "title", "t" }, { "message", "رسالة اليوم" } } } } }
    };
    QByteArray m_preferencesBefore;
};

TEST_F(NewEpisodeCheckTest, AnnouncesEachNewEpisodeOfAListedTitleOnceAcrossRestartsAndStoresNothing)
{
    runCheck();
    ASSERT_EQ(m_fake->calls.size(), 1);
    const FakeNotificationServer::Call& call = m_fake->calls.first();
    EXPECT_EQ(call.summary, QStringLiteral("جزيرة الفوانيس"));
    EXPECT_EQ(call.body, QStringLiteral("الحلقة 2"));
    EXPECT_TRUE(call.actions.contains(QStringLiteral("مشاهدة"))) << call.actions.join(',').toStdString();
    // The picture is the cached copy of the episode's image170.
    const QString cached = m_images.cachePath(QUrl(picture("902")));
    EXPECT_EQ(
        call.hints.value(QStringLiteral("image-path")).toString(), QUrl::fromLocalFile(cached).toString());
    EXPECT_TRUE(QFile::exists(cached));
    EXPECT_EQ(call.hints.value(QStringLiteral("desktop-entry")).toString(), QStringLiteral("tavlora"));
    EXPECT_EQ(call.appIcon, QStringLiteral("tavlora"));

    // The feed as the moment's preferences ask for it, then the listed titles' episode lists;
    // the title on no list is never looked up, the twice-listed episode once.
    EXPECT_EQ(commandsSent(),
        QStringList(
            { "getNewEpAndAnime:", "getAnimeDetails:42", "getAnimeDetails:44", "getAnimeDetails:45" }));
    const RecordedRequest feed = h.server.requestsFor(QStringLiteral("getNewEpAndAnime")).first();
    EXPECT_EQ(feed.formValue(QStringLiteral("cmode")), QStringLiteral("0"));
    EXPECT_EQ(feed.formValue(QStringLiteral("hiddenMode")), QStringLiteral("0"));
    // Nothing of either answer was kept, and no alert or banner was raised.
    EXPECT_EQ(preferencesFile(), m_preferencesBefore);
    EXPECT_TRUE(h.shell.log.isEmpty()) << h.shell.log.join('\n').toStdString();

    // Started again with the same data folder: nothing new, nothing looked up for it again.
    h.server.clearRequests();
    runCheck();
    EXPECT_EQ(m_fake->calls.size(), 1);
    // 42 is dropped before its episode list is requested, as its episode is remembered. 44 and 45
    // were never announced, so they are not remembered and each run looks them up again.
    EXPECT_EQ(
        commandsSent(), QStringList({ "getNewEpAndAnime:", "getAnimeDetails:44", "getAnimeDetails:45" }));

    // A further episode of the same title is new.
    m_feed.insert("result2",
        QJsonArray {
            QJsonObject { { "id", "42" }, { "name", "جزيرة الفوانيس" }, { "epName", "الحلقة 3" } } });
    // The episode list has to follow the feed, since the two are matched by name. The episode's id
    // stays 902, so it is the name and not the id that makes this episode new.
    m_newEpisodeName = QStringLiteral("الحلقة 3");
    runCheck();
    ASSERT_EQ(m_fake->calls.size(), 2);
    EXPECT_EQ(m_fake->calls.last().body, QStringLiteral("الحلقة 3"));
}

TEST_F(NewEpisodeCheckTest, TakingTheActionRoutesTheEpisodeAsOpenedByTheUser)
{
    runCheck();
    ASSERT_EQ(m_fake->calls.size(), 1);

    // The client is in front when the user takes the action: still routed, not a reset.
    DesktopPushService push;
    // The delegate receives the push service here, before the check's signal is connected to it,
    // so the path from the notification to the router is complete when the action comes.
    AppDelegate delegate(h.preferences, h.library, h.router, push, h.cast);
    int rebuilds = 0;
    delegate.setActiveTest([] { return true; });
    delegate.setRebuildHierarchy([&rebuilds] { ++rebuilds; });
    QObject::connect(m_check.get(), &NewEpisodeCheck::opened, &push, &DesktopPushService::open);
    auto favourites = h.create(QStringLiteral("favoritesView")); // listens for routed episodes
    ScreenFixture::show(*favourites);
    // Counted after the favourites screen is shown, so only what the action opens is added to it.
    const qsizetype before = h.shell.presentations.size();

    QSignalSpy taken(m_check.get(), &NewEpisodeCheck::opened);
    m_fake->invokeAction(m_fake->calls.first().id, QStringLiteral("open"), QStringLiteral("token-1"));
    ASSERT_TRUE(ScreenFixture::waitFor([&] { return h.shell.presentations.size() > before; }));
    EXPECT_EQ(taken.first().at(1).toString(), QStringLiteral("token-1")) << "handed on for the window";
    const RecordingShell::Presentation& opened = h.shell.presentations.last();
    EXPECT_EQ(openedEpisode(opened), QStringList({ "EPDetails", "902", "42", "جزيرة الفوانيس", "الحلقة 2" }));
    // The screen gets the picture's address on the server, although the notification showed the
    // cached file.
    EXPECT_EQ(opened.inputs.value("epImage").toString(), picture("902"));
    EXPECT_EQ(rebuilds, 0);
    // An answered notification no longer counts as open.
    EXPECT_EQ(m_check->openNotifications(), 0);

    // Taken once: the same answer again, or another client's notification, opens nothing.
    m_fake->invokeAction(m_fake->calls.first().id, QStringLiteral("open"));
    m_fake->invokeAction(999, QStringLiteral("open"));
    TestHttpServer::settle();
    EXPECT_EQ(h.shell.presentations.size(), before + 1);
}

TEST_F(NewEpisodeCheckTest, ClosingEndsTheNotificationWithoutOpeningAnything)
{
    runCheck();
    ASSERT_EQ(m_check->openNotifications(), 1);
    QSignalSpy ended(m_check.get(), &NewEpisodeCheck::notificationEnded);
    QSignalSpy taken(m_check.get(), &NewEpisodeCheck::opened);
    m_fake->close(m_fake->calls.first().id);
    // The closing crosses the bus, so the counts below hold only once the check has reported the
    // end.
    ASSERT_TRUE(ended.wait(5000));
    EXPECT_EQ(m_check->openNotifications(), 0);
    EXPECT_EQ(taken.count(), 0);
}

TEST_F(NewEpisodeCheckTest, InChildrenModeATitleTheServerLeavesOutIsNeverAnnounced)
{
    // Set before the run, because the feed request takes its cmode from the preferences.
    h.preferences.setFlag(PreferenceKeys::enableChildrenMode, true);
    // The children's catalogue has no episode of the favourite.
    m_feed.insert("result2",
        QJsonArray { QJsonObject { { "id", "44" }, { "name", "بلا حلقة" }, { "epName", "الحلقة 4" } } });
    // Setting the flag changed the preferences, so the starting point from SetUp no longer fits.
    m_preferencesBefore = preferencesFile();
    runCheck();
    EXPECT_EQ(
        h.server.requestsFor(QStringLiteral("getNewEpAndAnime")).first().formValue(QStringLiteral("cmode")),
        QStringLiteral("1"));
    // 44 is announced this time: the feed now names episode 4, which its list holds as 950. The
    // favourite is absent from the feed and is not looked for in any other way.
    ASSERT_EQ(m_fake->calls.size(), 1);
    EXPECT_EQ(m_fake->calls.first().summary, QStringLiteral("بلا حلقة"));
    EXPECT_TRUE(QFile::exists(
        QUrl(m_fake->calls.first().hints.value(QStringLiteral("image-path")).toString()).toLocalFile()));
    EXPECT_EQ(preferencesFile(), m_preferencesBefore);
}

TEST_F(NewEpisodeCheckTest, NoNotificationServerMeansNothingIsRememberedAsAnnounced)
{
    // With the service gone the run must still come to its end, as runCheck() fails without the
    // finished signal.
    m_fake.reset(); // the service leaves the bus
    runCheck();
    // An episode is remembered only when it could be shown, so a later run with a notification
    // server can still announce it.
    EXPECT_FALSE(m_announced.contains(QStringLiteral("42"), QStringLiteral("الحلقة 2")));
}

class MarkupNotificationServerTest : public NewEpisodeCheckTest {
protected:
    // The constructor runs before SetUp(), which hands the list to the fake server, so body-markup
    // is among its capabilities from the start.
    MarkupNotificationServerTest() { m_capabilities.append(QStringLiteral("body-markup")); }
};

TEST_F(MarkupNotificationServerTest, AServerThatReadsMarkupGetsTheEpisodeNameEscaped)
{
    // The feed and the episode list share this raw text. They are matched before any escaping,
    // which is applied to the notification's body alone.
    m_newEpisodeName = QStringLiteral("<b>الحلقة</b> & 2");
    m_feed.insert("result2",
        QJsonArray {
            QJsonObject { { "id", "42" }, { "name", "<i>x</i>" }, { "epName", m_newEpisodeName } } });
    runCheck();
    ASSERT_EQ(m_fake->calls.size(), 1);
    // Each special character is replaced once: "<b>" turns into "&lt;b&gt;" and the single "&"
    // into "&amp;", while the entities made this way are not escaped again.
    EXPECT_EQ(m_fake->calls.first().body, QStringLiteral("&lt;b&gt;الحلقة&lt;/b&gt; &amp; 2"));
    EXPECT_EQ(m_fake->calls.first().summary, QStringLiteral("<i>x</i>")); // a summary is never markup
}

} // namespace
