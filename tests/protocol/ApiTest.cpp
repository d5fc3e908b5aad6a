/*
 * Exercises the Api client against a scripted HTTP server that runs beside the test, checking both
 * the requests it sends and the way it reports answers. The fixture points the client's base
 * addresses at that server; a test scripts an answer, starts a request and keeps the event loop
 * turning until a handler has filled a Completion. Most of the checks concern one contract: a
 * request ends in one success or one failure, on the main thread, or in silence when its context
 * or its Api is gone. Tests that expect silence or a single call also wait a little longer
 * afterwards, so that a late second call would be counted. The connection-start test stands apart,
 * with a plain socket and no running event loop.
 */
#include "protocol/Api.h"
#include "protocol/Commands.h"
#include "support/TestHttpServer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// What the handlers of one request saw.
struct Completion {
    int successes = 0;
    int failures = 0;
    QJsonObject answer;
    QByteArray bytes;
    QString reason;
    // Starts true and is and-ed on every call, so one call from another thread leaves it false for
    // good. It also stays true when no handler ran, so it means something only together with
    // calls().
    bool onMainThread = true;

    // 0 means still pending, 1 is the normal end, and 2 or more shows that a request was reported
    // twice.
    [[nodiscard]] int calls() const { return successes + failures; }
};

class ApiTest : public ::testing::Test {
protected:
    // Takes the address of network and asks server for its URLs, so both members must be declared
    // before api. The content and community bases have different paths, which lets a test tell
    // from the recorded path alone which one was used.
    ApiTest()
        : api(&network, server.url("/animecp/animeapi63/"), server.url("/aanimeApp63/"), server.url("/"))
    {
    }

    // The returned handler holds a reference to c, so the Completion has to outlive any call that
    // can still come. The same goes for the two builders below.
    Api::JsonHandler jsonInto(Completion& c)
    {
        return [&c](const QJsonObject& answer) {
            ++c.successes;
            c.answer = answer;
            c.onMainThread = c.onMainThread && QThread::currentThread() == qApp->thread();
        };
    }
    Api::BytesHandler bytesInto(Completion& c)
    {
        return [&c](const QByteArray& body) {
            ++c.successes;
            c.bytes = body;
            c.onMainThread = c.onMainThread && QThread::currentThread() == qApp->thread();
        };
    }
    Api::FailureHandler failureInto(Completion& c)
    {
        return [&c](const QString& reason) {
            ++c.failures;
            c.reason = reason;
            c.onMainThread = c.onMainThread && QThread::currentThread() == qApp->thread();
        };
    }

    // Sends one command and waits for its completion, then lets a second call show up if
    // there were one.
    Completion sendAndWait(const QVariantMap& params, Api::Server server = Api::Server::Content)
    {
        Completion c;
        api.send(server, params, &context, jsonInto(c), failureInto(c));
        // EXPECT rather than ASSERT, because gtest's fatal assertions return without a value and
        // cannot be used in a function that returns one. After a timeout the caller simply
        // receives a Completion with calls() at 0.
        EXPECT_TRUE(QTest::qWaitFor([&] { return c.calls() > 0; }, 15000));
        TestHttpServer::settle(50);
        return c;
    }

    TestHttpServer server;
    QNetworkAccessManager network;
    Api api;
    QObject context;
};

TEST_F(ApiTest, PostsTheFormToTheBaseUrlWithDefaultHeadersOnly)
{
    ASSERT_TRUE(server.isListening());
    // Contains the characters that have a meaning of their own in a form body (& + = % #) besides
    // spaces and Arabic text, so the value only survives if it is encoded as UTF-8 and then
    // escaped.
    const QString reserved = QString::fromUtf8("نص عربي & a+b=c/d?e%f #g");
    const Completion c = sendAndWait({ { "command", "saveUsersToken" }, { "userSystem", "17.1" },
        { "envType", 1 }, { "userDeviceModel", "iPhone" }, { "UserToken", reserved },
        { "favoriteIDs", QStringList { "7", "3" } } });
    EXPECT_EQ(c.successes, 1);

    ASSERT_EQ(server.requestCount(), 1);
    const RecordedRequest& r = server.lastRequest();
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, "/animecp/animeapi63/");
    EXPECT_EQ(r.header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_TRUE(r.header("Authorization").isEmpty());
    EXPECT_TRUE(r.header("Cookie").isEmpty());
    // The names come in key order, not in the order written above, because QVariantMap sorts its
    // keys; upper case sorts before lower case, so UserToken leads. The list with two entries
    // turns into two fields named favoriteIDs[], in list order.
    EXPECT_EQ(r.formNames(),
        QStringList({ "UserToken", "command", "envType", "favoriteIDs[]", "favoriteIDs[]", "userDeviceModel",
            "userSystem" }));
    EXPECT_EQ(r.formValue("UserToken"), reserved);
    EXPECT_EQ(r.formValues("favoriteIDs[]"), QStringList({ "7", "3" }));
    EXPECT_EQ(r.formValue("envType"), QString("1"));
    // Form decoding reads a bare plus as a space. The value holds both, so neither may appear as
    // '+' in the body: the space and the plus each need a percent escape to stay distinct.
    EXPECT_FALSE(r.body.contains('+')) << r.body.constData();
}

TEST_F(ApiTest, CommunityCommandsGoToTheCommunityBase)
{
    sendAndWait({ { "command", commands::userLogin } }, Api::Server::Community);
    ASSERT_EQ(server.requestCount(), 1);
    EXPECT_EQ(server.lastRequest().path, "/aanimeApp63/");
    EXPECT_EQ(server.lastRequest().command(), "userLogin");
}

struct AcceptanceCase {
    const char* what;
    ScriptedAnswer answer;
    bool accepted;
};

// The default body is a valid JSON object and the default status a success, so a case that changes
// only the type is decided by the type alone.
ScriptedAnswer typed(const QByteArray& type, const QByteArray& body = R"({"result":[]})", int status = 200)
{
    return ScriptedAnswer::withType(type, body, status);
}

class Acceptance : public ApiTest, public ::testing::WithParamInterface<AcceptanceCase> { };

TEST_P(Acceptance, DecidesSuccessOrFailureExactlyOnce)
{
    // Each row of the table runs as a test of its own with a fresh fixture, so the scripted
    // default answer does not carry over to the next row.
    const AcceptanceCase& test = GetParam();
    server.setDefaultAnswer(test.answer);
    const Completion c = sendAndWait({ { "command", "getNews" } });
    EXPECT_EQ(c.calls(), 1) << test.what;
    EXPECT_EQ(c.successes, test.accepted ? 1 : 0) << test.what << " / " << c.reason.toStdString();
    EXPECT_TRUE(c.onMainThread);
    // The count has to return to zero on failures as well, otherwise one dropped connection would
    // leave the client looking busy.
    EXPECT_EQ(api.inFlight(), 0);
}

const ScriptedAnswer kJson = typed("application/json");

INSTANTIATE_TEST_SUITE_P(Table, Acceptance,
    ::testing::Values(AcceptanceCase { "application/json", kJson, true },
        AcceptanceCase { "charset parameter", typed("application/json; charset=utf-8"), true },
        AcceptanceCase { "text/json", typed("text/json"), true },
        AcceptanceCase { "text/javascript", typed("text/javascript;charset=UTF-8"), true },
        AcceptanceCase { "media types ignore case", typed("Application/JSON"), true },
        AcceptanceCase { "201 is a success", typed("application/json", "{}", 201), true },
        AcceptanceCase { "HTML label with a JSON body", typed("text/html; charset=utf-8"), false },
        AcceptanceCase { "text/plain", typed("text/plain"), false },
        AcceptanceCase { "no content type", typed(""), false },
        AcceptanceCase { "500 with a JSON body", typed("application/json", R"({"result":[]})", 500), false },
        AcceptanceCase { "404", typed("application/json", "{}", 404), false },
        AcceptanceCase { "302 without a location", typed("application/json", "{}", 302), false },
        AcceptanceCase { "not JSON", typed("application/json", "<html>oops</html>"), false },
        AcceptanceCase { "empty body", typed("application/json", ""), false },
        AcceptanceCase { "top level is an array", typed("application/json", "[1,2]"), false },
        AcceptanceCase {
            "connection dropped before answering", with(kJson, [](auto& a) { a.drop = true; }), false },
        AcceptanceCase {
            "connection dropped mid-body", with(kJson, [](auto& a) { a.dropAfterHeaders = true; }), false },
        AcceptanceCase { "declared length above the cap",
            with(kJson, [](auto& a) { a.hugeBodyBytes = Api::kMaxAnswerBytes + 1; }), false },
        AcceptanceCase { "undeclared length running past the cap",
            with(kJson,
                [](auto& a) {
                    // With no length declared, the headers give nothing to refuse, so the limit
                    // has to be noticed while the body arrives. The row before this one declares
                    // its length and needs just one byte above the cap.
                    a.hugeBodyBytes = Api::kMaxAnswerBytes + 1024 * 1024;
                    a.declareLength = false;
                }),
            false }));

TEST_F(ApiTest, NullsStayNullAndKeysKeepTheirKinds)
{
    server.setDefaultAnswer(
        ScriptedAnswer::json(R"({"result":[{"id":12,"name":null}],"SettingsResult":{"version":"6.3"}})"));
    const Completion c = sendAndWait({ { "command", "getNewEpAndAnime" } });
    ASSERT_EQ(c.successes, 1);
    const QJsonObject first = c.answer.value("result").toArray().at(0).toObject();
    // Tells a key that is present with null from a key that was dropped on the way.
    EXPECT_TRUE(first.contains("name"));
    EXPECT_TRUE(first.value("name").isNull());
    // The id was sent as 12, not "12", and must still be a JSON number when the handler gets it.
    EXPECT_TRUE(first.value("id").isDouble());
}

TEST_F(ApiTest, EveryConcurrentRequestCompletesOnceAndTheIndicatorGoesOff)
{
    server.setHandler([](const RecordedRequest& r) -> std::optional<ScriptedAnswer> {
        const int n = r.formValue("n").value_or("0").toInt();
        ScriptedAnswer a = ScriptedAnswer::json(
            QByteArray(R"({"n":)") + QByteArray::number(n) + "}", n % 3 == 0 ? 500 : 200);
        // Spreads the delays so that answers overtake each other: n = 1 waits 37 ms, while n = 4
        // waits 148 % 120 = 28 ms. An answer handed to the wrong request then shows up in the
        // check of n further down.
        a.delayMs = (n * 37) % 120;
        return a;
    });
    // Must exist before the first send, or the change to 1 would be missed.
    QSignalSpy indicator(&api, &Api::inFlightChanged);
    constexpr int kCount = 12;
    // Sized up front because the handlers keep references to the elements; growing the vector
    // later could move them and leave those references dangling.
    std::vector<Completion> completions(kCount);
    for (int n = 0; n < kCount; ++n) {
        api.send(Api::Server::Content, { { "command", "getNews" }, { "n", n } }, &context,
            jsonInto(completions[n]), failureInto(completions[n]));
    }
    // No event loop has run since the first send, so this also checks that a request counts as in
    // flight as soon as send returns.
    EXPECT_EQ(api.inFlight(), kCount);
    ASSERT_TRUE(QTest::qWaitFor([&] { return api.inFlight() == 0; }, 10000));
    TestHttpServer::settle(100);
    for (int n = 0; n < kCount; ++n) {
        EXPECT_EQ(completions[n].calls(), 1) << n;
        // Numbers 0, 3, 6 and 9 were answered with 500, so four of the twelve must fail and the
        // other eight must succeed.
        EXPECT_EQ(completions[n].failures, n % 3 == 0 ? 1 : 0) << n;
        if (n % 3 != 0) {
            EXPECT_EQ(completions[n].answer.value("n").toInt(), n);
        }
    }
    ASSERT_FALSE(indicator.isEmpty());
    EXPECT_EQ(indicator.first().at(0).toInt(), 1);
    EXPECT_EQ(indicator.last().at(0).toInt(), 0);
}

TEST_F(ApiTest, NoHandlerRunsOnceTheContextIsGone)
{
    server.setDefaultAnswer(with(kJson, [](auto& a) { a.delayMs = 200; }));
    Completion c;
    auto screen = std::make_unique<QObject>();
    api.send(Api::Server::Content, { { "command", "getNews" } }, screen.get(), jsonInto(c), failureInto(c));
    // The request must have reached the server before the context is destroyed; the 200 ms delay
    // then keeps its answer outstanding while that happens.
    ASSERT_TRUE(server.waitForRequests(1));
    screen.reset();
    // The request still has to leave the in-flight count even though nobody is told of its end.
    ASSERT_TRUE(QTest::qWaitFor([&] { return api.inFlight() == 0; }, 5000));
    TestHttpServer::settle(100);
    EXPECT_EQ(c.calls(), 0);
}

TEST_F(ApiTest, NullContextStillGetsItsAnswer)
{
    Completion c;
    api.send(
        Api::Server::Content, { { "command", "updateNewsCount" } }, nullptr, jsonInto(c), failureInto(c));
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.calls() == 1; }, 5000));
}

TEST_F(ApiTest, RequestsMadeOffTheMainThreadCompleteOnIt)
{
    Completion c;
    // The worker only calls send and then ends, without an event loop of its own. The answer is
    // handled while qWaitFor turns the main thread's loop, and c is written there.
    std::unique_ptr<QThread> worker(QThread::create([&] {
        api.send(Api::Server::Content, { { "command", "updateAppVisiterCount" } }, &context, jsonInto(c),
            failureInto(c));
    }));
    worker->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.calls() == 1; }, 5000));
    // A QThread must not be destroyed while it is still running, so the thread is joined before
    // the unique_ptr lets go of it.
    worker->wait();
    EXPECT_TRUE(c.onMainThread);
    EXPECT_EQ(server.lastRequest().command(), "updateAppVisiterCount");
}

// A request's connection is opened before its sender returns to the event loop: the name
// lookup and the handshakes run while the caller goes on (at launch: while the first screen is
// made). The request itself follows once the event loop runs.
TEST(ApiStart, TheConnectionOpensBeforeTheEventLoopRunsAgain)
{
    // A listener on a plain thread of its own: the main thread below never runs its event loop.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zero-initialised, so the port is 0 and bind lets the system pick a free one. getsockname
    // then writes the chosen port back into the same structure, from which the base URL is built.
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 1), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    // Written by the accepting thread and polled by the main thread, hence atomic.
    std::atomic<bool> connected = false;
    std::thread accepter([&] {
        const int connection = ::accept(listener, nullptr, nullptr);
        // accept gives a negative value when the shutdown below ends the wait, so connected stays
        // false in that case.
        if (connection >= 0) {
            connected = true;
            ::close(connection);
        }
    });

    QNetworkAccessManager network;
    const QUrl base(QStringLiteral("http://127.0.0.1:%1/").arg(ntohs(address.sin_port)));
    Api api(&network, base, base, base);
    api.send(Api::Server::Content, { { "command", "getNewEpAndAnime" } }, nullptr, {}, {});
    const QDeadlineTimer deadline(10'000);
    // Sleeps instead of using qWaitFor, which would run the event loop and so hide a connection
    // that is opened only once the loop turns.
    while (!connected && !deadline.hasExpired())
        QThread::msleep(5);
    EXPECT_TRUE(connected);

    ::shutdown(listener, SHUT_RDWR); // ends a wait for a connection that never came
    accepter.join();
    ::close(listener);
}

TEST_F(ApiTest, AnApiThatGoesAwayAbandonsItsRequestsSilently)
{
    server.setDefaultAnswer(with(kJson, [](auto& a) { a.delayMs = 200; }));
    Completion c;
    {
        // Shares the fixture's network manager, which outlives it. Only the Api goes away at the
        // end of the block, while context and c stay alive, so silence here cannot come from a
        // missing context.
        Api shortLived(
            &network, server.url("/animecp/animeapi63/"), server.url("/aanimeApp63/"), server.url("/"));
        shortLived.send(
            Api::Server::Content, { { "command", "getNews" } }, &context, jsonInto(c), failureInto(c));
        ASSERT_TRUE(server.waitForRequests(1));
    }
    // Waits well beyond the 200 ms delay, so an answer that was still going to be delivered would
    // have arrived by now.
    TestHttpServer::settle(400);
    EXPECT_EQ(c.calls(), 0);
}

TEST_F(ApiTest, StalledAnswerFailsAfterTheTransferTimeout)
{
    // Far below the 3000 ms delay of the answer. Without a working timeout the answer would arrive
    // inside sendAndWait's 15 s limit and count as a success, which the check on failures would
    // catch.
    api.setTransferTimeout(300);
    server.setDefaultAnswer(with(kJson, [](auto& a) { a.delayMs = 3000; }));
    const Completion c = sendAndWait({ { "command", "getNews" } });
    EXPECT_EQ(c.failures, 1);
}

TEST_F(ApiTest, RawAnswersSkipTheJsonChecksButNotTheStatus)
{
    // Neither the type nor the body would pass the JSON checks, so a success shows that sendRaw
    // leaves them out.
    server.answerCommand("getVideoURL", typed("text/html", "U2FsdGVk"));
    Completion ok;
    api.sendRaw(
        Api::Server::Content, { { "command", "getVideoURL" } }, &context, bytesInto(ok), failureInto(ok));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ok.calls() == 1; }, 5000));
    EXPECT_EQ(ok.successes, 1);
    EXPECT_EQ(ok.bytes, "U2FsdGVk");

    // This time type and body are acceptable and only the status is wrong, so the failure must
    // come from the status.
    server.answerCommand("getVideoURL", typed("application/json", "{}", 503));
    Completion failed;
    api.sendRaw(Api::Server::Content, { { "command", "getVideoURL" } }, &context, bytesInto(failed),
        failureInto(failed));
    ASSERT_TRUE(QTest::qWaitFor([&] { return failed.calls() == 1; }, 5000));
    EXPECT_EQ(failed.failures, 1);
}

TEST_F(ApiTest, GetJsonFetchesTheMessageWithoutParameters)
{
    server.answerPath("/message.json", ScriptedAnswer::json(R"({"title":"t","message":"m"})"));
    Completion c;
    api.getJson(api.communityFile(communityPaths::messageJson), &context, jsonInto(c), failureInto(c));
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.calls() == 1; }, 5000));
    EXPECT_EQ(c.successes, 1);
    EXPECT_EQ(c.answer.value("title").toString(), "t");
    EXPECT_EQ(server.lastRequest().method, "GET");
    // The file lies at the server's root, not below the community base /aanimeApp63/.
    EXPECT_EQ(server.lastRequest().path, "/message.json");
    EXPECT_TRUE(server.lastRequest().body.isEmpty());
}

TEST_F(ApiTest, MultipartUploadKeepsThePartsInOrder)
{
    // Binary content with a NUL, line breaks and a would-be boundary; sized by the array, not by hand.
    static const char content[] = "SQLite format 3\0\x01\x02\r\n--x";
    // The explicit length is needed because QByteArray would otherwise stop at the NUL after 15
    // characters. Subtracting 1 drops the terminator the compiler adds, which leaves 23 bytes.
    const QByteArray file(content, sizeof content - 1);
    server.answerCommand("saveBackup", typed("text/html", R"({"result":[{"status":"Done"}]})"));
    Completion c;
    api.upload(Api::Server::Community,
        { Api::FilePart::file("fileToUpload", "animeDB.sqlite", "application/octet-stream", file),
            Api::FilePart::field("command", "saveBackup"), Api::FilePart::field("uid", "12"),
            Api::FilePart::field("uniqID", QString::fromUtf8("ابc")) },
        &context, bytesInto(c), failureInto(c));
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.calls() == 1; }, 5000));
    EXPECT_EQ(c.successes, 1);
    EXPECT_EQ(c.bytes, R"({"result":[{"status":"Done"}]})");

    const RecordedRequest& r = server.lastRequest();
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, "/aanimeApp63/");
    EXPECT_TRUE(r.header("Content-Type").startsWith("multipart/form-data; boundary="));
    ASSERT_EQ(r.parts.size(), 4);
    // The parts go out as listed, file first, unlike the sorted fields of an ordinary command.
    EXPECT_EQ(r.formNames(), QStringList({ "fileToUpload", "command", "uid", "uniqID" }));
    EXPECT_EQ(r.parts[0].fileName, "animeDB.sqlite");
    EXPECT_EQ(r.parts[0].contentType, "application/octet-stream");
    EXPECT_EQ(r.parts[0].data, file);
    // A plain field must carry neither a file name nor a content type, so that it is not taken for
    // a second file.
    EXPECT_TRUE(r.parts[1].fileName.isEmpty());
    EXPECT_TRUE(r.parts[1].contentType.isEmpty());
    EXPECT_EQ(r.command(), "saveBackup");
    EXPECT_EQ(r.formValue("uniqID"), QString::fromUtf8("ابc"));
}

class Download : public ApiTest {
protected:
    struct Result {
        int successes = 0;
        int failures = 0;
        int status = 0;
        QByteArray contentDuringHandler;
        QString path;
    };
    // Runs one download and records what the handler saw. alsoInHandler is called inside the
    // success handler, while the temporary file still exists.
    Result downloadAndWait(const QString& path, const std::function<void(const QString&)>& alsoInHandler = {})
    {
        Result result;
        api.download(
            server.url(path), &context,
            [&](const QString& file, int status) {
                ++result.successes;
                result.status = status;
                result.path = file;
                QFile f(file);
                // Read here because the file may be gone once the handler returns, and before
                // alsoInHandler, which may move it away.
                if (f.open(QIODevice::ReadOnly))
                    result.contentDuringHandler = f.readAll();
                if (alsoInHandler)
                    alsoInHandler(file);
            },
            [&](const QString&) { ++result.failures; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.successes + result.failures > 0; }, 15000));
        TestHttpServer::settle(50);
        return result;
    }
};

TEST_F(Download, StoredFileArrivesInATemporaryFileThatLivesUntilTheHandlerReturns)
{
    // The length is given because of the NUL after the first 15 characters: 15 + 1 + 22 = 38
    // bytes.
    const QByteArray bytes("SQLite format 3\0 with any content type", 38);
    server.answerPath("/usersBackup/12-abc.sqlite", typed("application/octet-stream", bytes));
    const Result r = downloadAndWait("/usersBackup/12-abc.sqlite");
    EXPECT_EQ(r.successes, 1);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.contentDuringHandler, bytes);
    // The client removes its temporary file after the handler, so a caller that wants to keep the
    // data has to copy or move it inside the handler.
    EXPECT_FALSE(QFile::exists(r.path));
    EXPECT_EQ(server.lastRequest().method, "GET");
}

TEST_F(Download, HandlerMayMoveTheFileAway)
{
    server.setDefaultAnswer(typed("application/octet-stream", "db"));
    QTemporaryDir dir;
    const QString destination = dir.filePath("animeDB.sqlite");
    const Result r
        = downloadAndWait("/f", [&](const QString& file) { EXPECT_TRUE(QFile::rename(file, destination)); });
    EXPECT_EQ(r.successes, 1);
    // Opened after the download has ended, which shows that the clean-up of the temporary file
    // does not touch a file that was moved elsewhere.
    QFile moved(destination);
    ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
    EXPECT_EQ(moved.readAll(), "db");
}

TEST_F(Download, StatusOutside2xxOrAnOversizedFileFails)
{
    server.answerPath("/missing", typed("text/html", "<h1>Not Found</h1>", 404));
    EXPECT_EQ(downloadAndWait("/missing").failures, 1);

    server.answerPath("/huge", with(typed("application/octet-stream"), [](auto& a) {
        // The cap for JSON answers holds for downloads too, and with no length declared it has to
        // take effect while the file is being received.
        a.hugeBodyBytes = Api::kMaxAnswerBytes + 1024 * 1024;
        a.declareLength = false;
    }));
    const Result huge = downloadAndWait("/huge");
    EXPECT_EQ(huge.failures, 1);
    EXPECT_EQ(huge.successes, 0);
}

} // namespace
