/*
 * Starts the built client as a child process and checks what a desktop launch does: it hands links
 * or a notification to a client that already listens, refuses malformed input, or runs the
 * background check for new episodes. The fixture supplies a scripted HTTP server, a data folder, a
 * runtime folder and a session bus, and start() passes them to the child by option or environment.
 * Where a test needs a running client, an InstanceChannel in the test process plays it and its
 * received signal shows what arrived. RunningClientTest puts a real process in that role and
 * judges it by the requests it sends.
 */
#include "FakeNotificationServer.h"
#include "PrivateSessionBus.h"
#include "ScreenFixture.h"
#include "TestPictures.h"
#include "core/Config.h"
#include "core/DesktopSettings.h"
#include "library/LibraryDatabase.h"
#include "library/ListKind.h"
#include "platform/InstanceChannel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The client program itself, started the way a desktop starts it, beside a "first client" this
// test plays: an instance channel listening on the data folder's socket. Everything runs on a
// private runtime folder and a private session bus.
class DesktopLaunchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_bus.address().isEmpty()) << m_bus.error().toStdString();
        ASSERT_TRUE(m_runtime.isValid());
        // Mode 0700, which the XDG convention asks of a runtime folder.
        QFile::setPermissions(
            m_runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The socket's place is computed here as in the client, from the same runtime folder.
        m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        // Changes the test process itself, so it has to come before socketPathFor(): start() gives
        // the child this same folder, and a path computed from the old one would name a different
        // socket.
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
        m_socket = InstanceChannel::socketPathFor(m_data.path());
    }
    // Later tests in this process must not inherit a runtime folder that is deleted together with
    // this fixture.
    void TearDown() override { qputenv("XDG_RUNTIME_DIR", m_oldRuntime); }

    // Both server options name the one scripted server, so a request count of zero covers the
    // content side and the community side alike.
    QStringList options() const
    {
        return { QStringLiteral("--data-dir"), m_data.path(), QStringLiteral("--content-server"),
            m_server.url().toString(), QStringLiteral("--community-server"), m_server.url().toString() };
    }
    // The caller owns the process, and QProcess kills a child that still runs when the pointer
    // goes. TAVLORA_BIN_DIR must name the folder of the built program. The offscreen platform lets
    // the client open its window without a display. A successful waitForStarted() says only that
    // the program was launched, so tests go on to wait for a signal, a request or the end of the
    // process.
    std::unique_ptr<QProcess> start(const QStringList& arguments) const
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = m_bus.environment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process->setProcessEnvironment(environment);
        process->start(
            qEnvironmentVariable("TAVLORA_BIN_DIR") + QStringLiteral("/tavlora"), options() + arguments);
        EXPECT_TRUE(process->waitForStarted(10'000));
        return process;
    }
    // Runs the event loop until the process ends (a guard against a hang, not a time limit).
    static bool finish(QProcess& process)
    {
        // The event loop has to turn meanwhile, because the channel and the fake notification
        // server that the child talks to live in this process; a blocking waitForFinished() would
        // leave them idle.
        return ScreenFixture::waitFor([&] { return process.state() == QProcess::NotRunning; }, 60'000);
    }
    // The file is closed when the function returns, so its content is written out before a child
    // is given the path.
    QString writeFile(const QString& name, const QByteArray& content) const
    {
        const QString path = m_data.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(content);
        return path;
    }

    PrivateSessionBus m_bus;
    TestHttpServer m_server;
    QTemporaryDir m_runtime;
    QTemporaryDir m_data;
    QByteArray m_oldRuntime;
    // Where the running client listens, be it a channel made by the test or the process of
    // RunningClientTest.
    QString m_socket;
};

TEST_F(DesktopLaunchTest, ASecondStartHandsItsArgumentsOverAndEndsWithZero)
{
    // Listening before any child starts is what makes each child a second start; without a
    // listener it would become the first client itself.
    InstanceChannel first(m_socket);
    ASSERT_TRUE(first.listen());
    // Only its owner may reach the socket.
    EXPECT_EQ(QFileInfo(m_socket).permissions()
            & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                | QFileDevice::WriteOther),
        0);

    // The expected object of the last case is parsed from these same bytes, so that case checks
    // that the file's content arrives unchanged.
    const QByteArray payload
        = R"({"aps":{"type":"ep","id":"902","animeID":"42","animeName":"a","epName":"b","image170":"c"}})";
    const QString payloadFile = writeFile(QStringLiteral("push.json"), payload);
    struct Case {
        const char* name;
        QStringList arguments;
        QJsonObject expected;
    };
    // The links key is present even when no link was given, while notification appears only with
    // --notify. The objects are compared whole, so an empty notification sent along with plain
    // links would fail the case.
    const Case cases[] {
        { "nothing but the window", {}, QJsonObject { { "links", QJsonArray {} } } },
        { "two links",
            { QStringLiteral("tavlora://anime/7"), QStringLiteral("tavlora://episode/9?animeID=7") },
            QJsonObject {
                { "links", QJsonArray { "tavlora://anime/7", "tavlora://episode/9?animeID=7" } } } },
        { "a notification", { QStringLiteral("--notify"), payloadFile },
            QJsonObject {
                { "links", QJsonArray {} }, { "notification", QJsonDocument::fromJson(payload).object() } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew in each round and before the process starts, so that first() below is this
        // case's message and not one left from the round before.
        QSignalSpy received(&first, &InstanceChannel::received);
        auto second = start(c.arguments);
        // The first client's signal that it has the request, then the second's end.
        ASSERT_TRUE(received.wait(30'000)) << second->readAllStandardError().toStdString();
        ASSERT_TRUE(finish(*second));
        EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second->exitCode(), 0) << second->readAllStandardError().toStdString();
        EXPECT_EQ(received.first().first().toJsonObject(), c.expected);
    }
    EXPECT_EQ(m_server.requestCount(), 0) << "a start that hands over asks no server";
}

TEST_F(DesktopLaunchTest, MalformedLinksAndPayloadFilesAreRefusedOnStandardErrorAndNothingOpens)
{
    InstanceChannel first(m_socket);
    ASSERT_TRUE(first.listen());
    // One spy over the whole list of cases: a hand-over by any of the starts would show in the
    // count at the end.
    QSignalSpy received(&first, &InstanceChannel::received);
    struct Case {
        QStringList arguments;
        const char* says;
    };
    // The third case pairs a good link with a bad one: as nothing may be received, one bad link
    // holds back the good one too. The payload cases fail at different stages: text that is cut
    // off, an object whose type is unknown, and a path at which no file was written.
    const Case cases[] {
        { { QStringLiteral("tavlora://anime/") }, "refused \"tavlora://anime/\"" },
        { { QStringLiteral("tavlora://episode/9") }, "needs exactly ?animeID=<id>" },
        { { QStringLiteral("tavlora://anime/7"), QStringLiteral("https://example.test/") },
            "not a tavlora:// link" },
        { { QStringLiteral("--notify"), writeFile(QStringLiteral("broken.json"), "{\"aps\":") },
            "holds no JSON object" },
        { { QStringLiteral("--notify"), writeFile(QStringLiteral("other.json"), R"({"aps":{"type":"x"}})") },
            "must be \"ep\" or \"news\"" },
        { { QStringLiteral("--notify"), m_data.filePath(QStringLiteral("missing.json")) }, "cannot read" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        // The new variable already hides the method of the same name in its own initialiser, hence
        // the explicit this.
        auto start = this->start(c.arguments);
        ASSERT_TRUE(finish(*start));
        // Refused input ends with 2, which callers can tell from 0 for a completed hand-over and 1
        // for a check that failed.
        EXPECT_EQ(start->exitCode(), 2);
        const QString errors = QString::fromUtf8(start->readAllStandardError());
        EXPECT_TRUE(errors.contains(QString::fromUtf8(c.says))) << errors.toStdString();
    }
    // A message would arrive asynchronously, so its absence is judged only after settling.
    TestHttpServer::settle();
    EXPECT_EQ(received.count(), 0);
}

TEST_F(DesktopLaunchTest, TheBackgroundCheckDoesNothingWhileTheClientRunsOrWhenSwitchedOff)
{
    // With a notification server present on the bus, an empty call list means that the check
    // stayed silent, not that there was nobody to tell.
    FakeNotificationServer notifications(m_bus.connect(QStringLiteral("server")));
    ASSERT_TRUE(notifications.registered());
    {
        // The channel lives only inside these braces. If it were still listening below, the second
        // check would end because of the running client and the switch would go untested.
        InstanceChannel running(m_socket);
        ASSERT_TRUE(running.listen());
        auto check = start({ QStringLiteral("--check-new") });
        ASSERT_TRUE(finish(*check));
        EXPECT_EQ(check->exitCode(), 0);
    }
    // Written to the data folder that the child receives as --data-dir, and before that child
    // starts.
    DesktopSettings(DesktopSettings::pathIn(m_data.path())).setNewEpisodeCheck(false);
    auto check = start({ QStringLiteral("--check-new") });
    ASSERT_TRUE(finish(*check));
    EXPECT_EQ(check->exitCode(), 0);
    // Counts both starts: neither the running client nor the switch costs a request for the feed.
    EXPECT_EQ(m_server.requestCount(), 0);
    EXPECT_TRUE(notifications.calls.isEmpty());
}

TEST_F(DesktopLaunchTest, ABackgroundCheckThatCannotGetTheFeedEndsWithAFailure)
{
    FakeNotificationServer notifications(m_bus.connect(QStringLiteral("server")));
    // The body is well-formed JSON, so the answer is not a parsing case; it is the status 500 that
    // makes the request a failed one.
    m_server.answerCommand(QStringLiteral("getNewEpAndAnime"), ScriptedAnswer::json("{}", 500));
    auto check = start({ QStringLiteral("--check-new") });
    ASSERT_TRUE(finish(*check));
    // A failed check differs from one that had no reason to run, which ends with 0 in the test
    // above.
    EXPECT_EQ(check->exitCode(), 1);
    EXPECT_TRUE(notifications.calls.isEmpty());
}

TEST_F(DesktopLaunchTest, TheBackgroundCheckAnnouncesAndItsActionStartsTheClientWithTheEpisode)
{
    FakeNotificationServer notifications(m_bus.connect(QStringLiteral("server")));
    ASSERT_TRUE(notifications.registered());
    Config config;
    config.set(Config::Key::DataDir, m_data.path());
    // The library is prepared from the test process, at the path Config derives from the child's
    // data folder. That folder starts empty, so the tables must exist before the title is added,
    // and the title must be on a list before the check reads it, or the feed's entry would not
    // concern it.
    const LibraryDatabase library(config.libraryPath());
    library.CreateDBAndTables();
    library.addToList(QStringLiteral("42"), ListKind::WatchingNow);
    m_server.answerCommand(QStringLiteral("getNewEpAndAnime"),
        ScriptedAnswer::json(QJsonObject { { "result2",
            QJsonArray { QJsonObject {
                { "id", "42" }, { "name", "جزيرة الفوانيس" }, { "epName", "الحلقة 2" } } } } }));
    const QString picture = m_server.url(QStringLiteral("/902.png")).toString();
    m_server.answerPath(
        QStringLiteral("/902.png"), ScriptedAnswer::withType("image/png", pngBytes(QSize(8, 8), Qt::blue)));
    // The feed names a title and an episode but gives no episode id. The check finds it by the
    // episode's name in this list: the name of episode 2 leads to 902, the id the handed-over
    // payload must carry.
    m_server.answerCommand(QStringLiteral("getAnimeDetails"),
        ScriptedAnswer::json(QJsonObject { { "result",
            QJsonArray {
                QJsonObject { { "id", "902" }, { "name", "الحلقة 2" }, { "image170", picture } } } } }));

    auto check = start({ QStringLiteral("--check-new") });
    ASSERT_TRUE(ScreenFixture::waitFor([&] { return !notifications.calls.isEmpty(); }, 30'000))
        << check->readAllStandardError().toStdString();
    EXPECT_EQ(notifications.calls.first().summary, QStringLiteral("جزيرة الفوانيس"));
    EXPECT_EQ(check->state(), QProcess::Running) << "it waits for the user's answer";
    // Without a window and without the video engine: neither a platform plugin nor libmpv is in
    // its memory.
    QFile maps(QStringLiteral("/proc/%1/maps").arg(check->processId()));
    // This listing exists only while the process lives, so it is read before the action lets the
    // check end.
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    EXPECT_FALSE(mapped.contains("libmpv"));
    // Qt's platform plugins are files such as platforms/libqoffscreen.so. Because start() asks for
    // that very plugin, a check that set up a GUI application would show it here.
    EXPECT_FALSE(mapped.contains("platforms/libq"));
    EXPECT_TRUE(mapped.contains("libQt6DBus")) << "the maps were read";

    // The client the action starts finds this one running and hands the episode over.
    InstanceChannel client(m_socket);
    // Listening starts only now. A channel that was open when the check started would have counted
    // as a running client, and the check would have ended without announcing anything.
    ASSERT_TRUE(client.listen());
    QSignalSpy received(&client, &InstanceChannel::received);
    notifications.invokeAction(notifications.calls.first().id, QStringLiteral("open"));
    ASSERT_TRUE(received.wait(30'000)) << check->readAllStandardError().toStdString();
    const QJsonObject aps
        = received.first().first().toJsonObject().value("notification").toObject().value("aps").toObject();
    // Compared whole: the payload has no further fields, and image170 is the picture's address on
    // the server, not the path of a local copy.
    EXPECT_EQ(aps,
        (QJsonObject { { "type", "ep" }, { "id", "902" }, { "animeID", "42" },
            { "animeName", "جزيرة الفوانيس" }, { "epName", "الحلقة 2" }, { "image170", picture } }));
    // Its one notification has been answered, so the check has nothing left to wait for and ends
    // by itself.
    ASSERT_TRUE(finish(*check));
    EXPECT_EQ(check->exitCode(), 0);
}

// The real first client: what a later start hands over, and a start with a notification.
class RunningClientTest : public DesktopLaunchTest {
protected:
    // The client is told to end while the bus, the server and the folders it uses still exist;
    // they are destroyed after this. The pointer is null in a test that never got as far as
    // startClient().
    void TearDown() override
    {
        if (m_client) {
            m_client->terminate();
            m_client->waitForFinished(10'000);
        }
        DesktopLaunchTest::TearDown();
    }
    // A launched process is not yet a first client. Returning before it listens would let a later
    // start find no one on the socket and open a window of its own.
    void startClient(const QStringList& arguments = {})
    {
        m_client = start(arguments);
        ASSERT_TRUE(ScreenFixture::waitFor([this] { return InstanceChannel::isRunning(m_socket); }, 30'000))
            << m_client->readAllStandardError().toStdString();
    }
    // True as soon as one such request has arrived since the server started, also when it came
    // before this call.
    bool waitForCommand(const QString& command)
    {
        return ScreenFixture::waitFor([&] { return !m_server.requestsFor(command).isEmpty(); }, 30'000);
    }
    std::unique_ptr<QProcess> m_client;
};

TEST_F(RunningClientTest, TheRunningWindowOpensWhatALaterStartHandsOver)
{
    m_server.answerCommand(QStringLiteral("getFavorite"),
        ScriptedAnswer::json(
            QJsonObject { { "result", QJsonArray { QJsonObject { { "id", "42" }, { "name", "س" } } } } }));
    startClient();
    // The link carries nothing but an id, and a start that hands over asks no server. The
    // getFavorite request with 42 therefore shows that the link reached the first process and was
    // followed there.
    auto later = start({ QStringLiteral("tavlora://anime/42") });
    ASSERT_TRUE(finish(*later));
    EXPECT_EQ(later->exitCode(), 0);
    ASSERT_TRUE(waitForCommand(QStringLiteral("getFavorite")))
        << m_client->readAllStandardError().toStdString();
    EXPECT_EQ(m_server.requestsFor(QStringLiteral("getFavorite"))
                  .first()
                  .formValues(QStringLiteral("favoriteIDs[]")),
        QStringList { "42" });
    EXPECT_EQ(m_client->state(), QProcess::Running);
}

TEST_F(RunningClientTest, AStartWithANotificationOpensItAfterTheHomeFeedsFirstLoad)
{
    const QString payload = writeFile(QStringLiteral("push.json"),
        R"({"aps":{"type":"ep","id":"902","animeID":"42","animeName":"س","epName":"ح","image170":"http://127.0.0.1:1/e.png","hdURl":"h","sdURl":"s"}})");
    // Nobody listens yet, so this start hands nothing over: it becomes the first client and has to
    // keep the notification until its own home feed has loaded.
    startClient({ QStringLiteral("--notify"), payload });
    // The episode screen counts its title's visit when it opens.
    ASSERT_TRUE(waitForCommand(QStringLiteral("updateAnimeVisiterCount")))
        << m_client->readAllStandardError().toStdString();
    EXPECT_EQ(m_server.requestsFor(QStringLiteral("updateAnimeVisiterCount"))
                  .first()
                  .formValue(QStringLiteral("animeID")),
        QStringLiteral("42"));
    // The commands are in order of arrival, so the smaller index belongs to the earlier request.
    const QStringList order = m_server.commands();
    EXPECT_LT(order.indexOf(QStringLiteral("getNewEpAndAnime")),
        order.indexOf(QStringLiteral("updateAnimeVisiterCount")));
}

} // namespace
