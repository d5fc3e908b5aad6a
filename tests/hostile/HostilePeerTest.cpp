// The hostile peer itself (that it misbehaves as scripted, so the screen table proves something),
// and the envelope's limits over it: the deadline, a request cancelled with its screen, the
// redirects followed and refused, and TLS certificates that do not verify.

#include "HostilePeer.h"
#include "ScreenFixture.h"
#include "cast/TestCertificate.h"

#include "catalogue/HomeFeedScreen.h"
#include "details/AnimeDetailsScreen.h"
#include "platform/ImageLoader.h"
#include "protocol/Commands.h"
#include "ui/JsonListModel.h"

#include <QSslConfiguration>
#include <QTcpSocket>
#include <gtest/gtest.h>

namespace {

using M = ScriptedAnswer::Misbehaviour;

const QByteArray kBody = R"({"result":[{"status":"Done"}]})";
const QByteArray kDot = QByteArray::fromBase64(
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR4nGNgYGD4DwABBAEAwS2OUAAAAABJRU5ErkJggg==");

ScriptedAnswer misbehaving(M misbehaviour, const std::function<void(ScriptedAnswer&)>& change = {})
{
    const ScriptedAnswer answer = with(ScriptedAnswer::json(kBody), misbehaviour);
    return change ? with(answer, change) : answer;
}

// What a bare client reads from the peer for one request within `ms`.
struct Wire {
    QByteArray bytes;
    bool closed = false;
    QAbstractSocket::SocketError error = QAbstractSocket::UnknownSocketError;
};

Wire exchange(TestHttpServer& server, int ms, qint64 enough = -1)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, server.port());
    EXPECT_TRUE(socket.waitForConnected(5000));
    socket.write("POST / HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                 "Content-Length: 15\r\n\r\ncommand=probe00");
    Wire wire;
    QObject::connect(&socket, &QTcpSocket::errorOccurred, [&](auto error) { wire.error = error; });
    QObject::connect(&socket, &QTcpSocket::disconnected, [&] { wire.closed = true; });
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { wire.bytes += socket.readAll(); });
    // Running out of time is an expected end (a stalling peer): the caller judges what arrived.
    const auto heardEnough = [&] { return wire.closed || (enough >= 0 && wire.bytes.size() >= enough); };
    static_cast<void>(QTest::qWaitFor(heardEnough, ms));
    wire.bytes += socket.readAll();
    QObject::disconnect(&socket, nullptr, nullptr, nullptr); // the socket's own end is not the peer's
    return wire;
}

TEST(HostilePeerTest, EachMisbehaviourReachesTheWireAsScripted)
{
    TestHttpServer server;
    const auto bodyOf = [](const QByteArray& bytes) { return bytes.mid(bytes.indexOf("\r\n\r\n") + 4); };

    server.setDefaultAnswer(misbehaving(M::StallBeforeStatus));
    Wire wire = exchange(server, 300);
    EXPECT_TRUE(wire.bytes.isEmpty());
    EXPECT_FALSE(wire.closed);

    server.setDefaultAnswer(misbehaving(M::StallAfterHeaders));
    wire = exchange(server, 300);
    EXPECT_TRUE(wire.bytes.startsWith("HTTP/1.1 200 OK\r\n"));
    EXPECT_TRUE(wire.bytes.endsWith("\r\n\r\n"));
    EXPECT_FALSE(wire.closed);

    server.setDefaultAnswer(misbehaving(M::Drip, [](auto& a) { a.dripMs = 5; }));
    wire = exchange(server, 100);
    EXPECT_FALSE(wire.closed) << "a byte every 5 ms takes longer than 100 ms";
    EXPECT_GT(wire.bytes.size(), 0);
    wire = exchange(server, 10'000);
    EXPECT_TRUE(wire.closed);
    EXPECT_EQ(bodyOf(wire.bytes), kBody);

    server.setDefaultAnswer(misbehaving(M::CloseAfter, [](auto& a) { a.closeAfterBytes = 20; }));
    wire = exchange(server, 5000);
    EXPECT_TRUE(wire.closed);
    EXPECT_EQ(wire.bytes, "HTTP/1.1 200 OK\r\nCon");

    server.setDefaultAnswer(misbehaving(M::Reset));
    wire = exchange(server, 5000);
    EXPECT_TRUE(wire.bytes.isEmpty());
    EXPECT_EQ(wire.error, QAbstractSocket::RemoteHostClosedError);

    server.setDefaultAnswer(misbehaving(M::ShortBody));
    wire = exchange(server, 300);
    EXPECT_TRUE(wire.bytes.contains("Content-Length: " + QByteArray::number(kBody.size() + 100) + "\r\n"));
    EXPECT_EQ(bodyOf(wire.bytes), kBody);
    EXPECT_FALSE(wire.closed);

    server.setDefaultAnswer(misbehaving(M::EndlessChunked, [](auto& a) { a.dripMs = 1; }));
    wire = exchange(server, 10'000, 4 * 1024 * 1024);
    EXPECT_TRUE(wire.bytes.contains("Transfer-Encoding: chunked\r\n"));
    EXPECT_GE(wire.bytes.size(), 4 * 1024 * 1024);
    EXPECT_FALSE(wire.closed);
}

// The deadline runs from sending to the last byte for a command; a download of a file only
// fails when nothing moves.
TEST(HostilePeerTest, ACommandHasADeadlineAndADownloadOnlyItsTransferTimeOut)
{
    ScreenFixture f;
    f.api.setRequestTimeout(1000);
    f.api.setTransferTimeout(1000);
    // About 2.5 s in all, never silent for more than 40 ms.
    ScriptedAnswer dripped = ScriptedAnswer::withType("application/octet-stream", QByteArray(6000, 'x'));
    dripped.misbehaviour = M::Drip;
    dripped.dripMs = 40;
    dripped.dripBytes = 100;
    f.server.setDefaultAnswer(dripped);

    QString failure;
    bool done = false;
    f.api.sendRaw(Api::Server::Content, { { "command", "getNews" } }, nullptr,
        [&](const QByteArray&) { done = true; }, [&](const QString& reason) { failure = reason, done = true; });
    ASSERT_TRUE(ScreenFixture::waitFor([&] { return done; }, 30'000));
    EXPECT_TRUE(failure.startsWith(QLatin1String("no complete answer within 1 s"))) << failure.toStdString();

    done = false;
    qint64 size = -1;
    f.api.download(f.server.url(QStringLiteral("/usersBackup/1-a.sqlite")), nullptr,
        [&](const QString& file, int) { size = QFileInfo(file).size(), done = true; },
        [&](const QString& reason) { failure = reason, done = true; });
    ASSERT_TRUE(ScreenFixture::waitFor([&] { return done; }, 30'000));
    EXPECT_EQ(size, 6000) << failure.toStdString();
}

// A screen popped while its request runs: the exchange stops at once, and nothing is applied or
// told; the overlay and the indicator go with it.
TEST(HostilePeerTest, ARequestWhoseScreenWasPoppedIsCancelledAndAppliesNothing)
{
    ScreenFixture f;
    f.server.answerCommand(QStringLiteral("getAnimeDetails"), misbehaving(M::StallBeforeStatus));
    auto details = f.create<AnimeDetailsScreen>(QStringLiteral("AnimeDetails"), { { "animeID", "42" } });
    ScreenFixture::show(*details);
    ASSERT_TRUE(f.server.waitForRequests(1));
    ASSERT_TRUE(f.shell.progressVisible());
    const int before = f.api.inFlight();
    ASSERT_GE(before, 1);

    details.reset();
    EXPECT_EQ(f.api.inFlight(), before - 1) << "cancelled, not left to run out";
    EXPECT_FALSE(f.shell.progressVisible());
    EXPECT_FALSE(f.shell.networkActivity());
    TestHttpServer::settle(200);
    EXPECT_TRUE(f.shell.alerts.isEmpty());
}

// Content commands follow a 307 or 308 within their own server, with the POST and its form
// kept; every other redirect, and every one from the community server, ends in the failure.
TEST(HostilePeerTest, OnlyTheContentServerFollowsAndOnlyTemporaryOrPermanentRedirectsOfItsOwn)
{
    ScreenFixture f;
    HostilePeer peer(f.server);
    peer.answerElsewhere(ScriptedAnswer::json(kBody));
    const auto run = [&](Api::Server server) {
        std::optional<bool> succeeded;
        f.api.send(server, { { "command", "getNews" }, { "offset", "20" } }, nullptr,
            [&](const QJsonObject&) { succeeded = true; }, [&](const QString&) { succeeded = false; });
        EXPECT_TRUE(ScreenFixture::waitFor([&] { return succeeded.has_value(); }, 30'000));
        return succeeded.value_or(false);
    };
    f.server.answerPath(QStringLiteral("/moved/"), ScriptedAnswer::json(kBody));
    struct Case {
        int status;
        bool followed;
    };
    for (const Case c : { Case { 307, true }, Case { 308, true }, Case { 301, false }, Case { 302, false } }) {
        SCOPED_TRACE(c.status);
        f.server.clearRequests();
        f.server.answerPath(
            QStringLiteral("/animecp/animeapi63/"), hostile::redirect(c.status, f.server.url(QStringLiteral("/moved/"))));
        EXPECT_EQ(run(Api::Server::Content), c.followed);
        ASSERT_EQ(f.server.requestCount(), c.followed ? 2 : 1);
        if (c.followed) {
            EXPECT_EQ(f.server.lastRequest().method, "POST");
            EXPECT_EQ(f.server.lastRequest().body, "command=getNews&offset=20");
        }

        f.server.clearRequests();
        f.server.answerPath(
            QStringLiteral("/aanimeApp63/"), hostile::redirect(c.status, f.server.url(QStringLiteral("/moved/"))));
        EXPECT_FALSE(run(Api::Server::Community));
        EXPECT_EQ(f.server.requestCount(), 1);
    }
    EXPECT_TRUE(peer.otherHost.requests().isEmpty());
    EXPECT_TRUE(peer.otherPort.requests().isEmpty());
}

// A TLS content server on loopback: a certificate nobody trusts, or one for another address, is
// the connection alert and no request reaches it; the same server with its certificate trusted
// (as an installed authority would make it) fills the screen. Pictures never follow a redirect
// from https to plain http.
class HostilePeerTls : public ::testing::Test {
protected:
    HostilePeerTls()
        : m_trustedBefore(QSslConfiguration::defaultConfiguration())
    {
    }
    ~HostilePeerTls() override { QSslConfiguration::setDefaultConfiguration(m_trustedBefore); }

    static void trust(const QSslCertificate& certificate)
    {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.addCaCertificate(certificate);
        QSslConfiguration::setDefaultConfiguration(configuration);
    }

    // The home feed against `server` as its content server: true when it shows rows.
    static bool homeFeedShowsRows(TestHttpServer& server, ScreenFixture& f)
    {
        f.config.set(Config::Key::ContentServer, server.url().toString());
        // A network manager of its own, as every start of the client has: one keeps the TLS
        // context it made with the authorities of its first connection.
        QNetworkAccessManager network;
        Api api(&network, f.config.contentBase(), f.config.communityBase(), f.config.communityRoot());
        ScreenContext context = f.context;
        context.api = &api;
        HomeFeedScreen feed(context);
        feed.load();
        EXPECT_TRUE(ScreenFixture::waitFor([&] { return api.inFlight() == 0 && !f.shell.progressVisible(); }, 30'000));
        TestHttpServer::settle(50);
        return feed.jsonData()->count() > 0;
    }

    static void expectConnectionAlert(ScreenFixture& f)
    {
        const Shell::Alert* alert = f.shell.pendingAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title, Screen::kConnectionError);
        EXPECT_EQ(alert->message, Screen::kTryAgain);
        f.shell.press(Screen::kOk);
    }

private:
    QSslConfiguration m_trustedBefore;
};

TEST_F(HostilePeerTls, ACertificateThatDoesNotVerifyIsTheConnectionAlert)
{
    ScreenFixture f;
    answerWithRecordedFixtures(f.server);
    const TestCertificate mine = TestCertificate::make(QStringLiteral("127.0.0.1"), 2, { QStringLiteral("127.0.0.1") });
    const TestCertificate elsewhere
        = TestCertificate::make(QStringLiteral("127.0.0.2"), 2, { QStringLiteral("127.0.0.2") });
    ASSERT_FALSE(mine.certificate.isNull());
    ASSERT_FALSE(elsewhere.certificate.isNull());

    TestHttpServer tls;
    answerWithRecordedFixtures(tls);
    ASSERT_TRUE(tls.listenTls(QHostAddress::LocalHost, mine.certificate, mine.key));

    EXPECT_FALSE(homeFeedShowsRows(tls, f)) << "self-signed, not trusted";
    expectConnectionAlert(f);
    EXPECT_EQ(tls.requestsFor(QStringLiteral("getNewEpAndAnime")).size(), 0);

    trust(elsewhere.certificate);
    TestHttpServer wrongHost;
    answerWithRecordedFixtures(wrongHost);
    ASSERT_TRUE(wrongHost.listenTls(QHostAddress::LocalHost, elsewhere.certificate, elsewhere.key));
    EXPECT_FALSE(homeFeedShowsRows(wrongHost, f)) << "trusted, but for another address";
    expectConnectionAlert(f);
    EXPECT_EQ(wrongHost.requestCount(), 0);

    trust(mine.certificate);
    EXPECT_TRUE(homeFeedShowsRows(tls, f)) << "the same server, trusted";
    EXPECT_EQ(tls.requestsFor(QStringLiteral("getNewEpAndAnime")).size(), 1);
}

TEST_F(HostilePeerTls, APictureFollowsRedirectsButNeverFromHttpsToHttp)
{
    ScreenFixture f;
    const TestCertificate mine = TestCertificate::make(QStringLiteral("127.0.0.1"), 2, { QStringLiteral("127.0.0.1") });
    trust(mine.certificate);
    TestHttpServer tls;
    ASSERT_TRUE(tls.listenTls(QHostAddress::LocalHost, mine.certificate, mine.key));
    f.server.answerPath(QStringLiteral("/p.png"), ScriptedAnswer::withType("image/png", kDot));
    tls.answerPath(QStringLiteral("/down.png"), hostile::redirect(302, f.server.url(QStringLiteral("/p.png"))));
    tls.answerPath(QStringLiteral("/same.png"), hostile::redirect(302, tls.url(QStringLiteral("/here.png"))));
    tls.answerPath(QStringLiteral("/here.png"), ScriptedAnswer::withType("image/png", kDot));
    ImageLoader images(&f.network, f.dir.filePath(QStringLiteral("images")));
    const auto fetch = [&](const QString& path) {
        std::optional<QUrl> local;
        images.fetch(tls.url(path), nullptr, [&](const QUrl& file, bool) { local = file; });
        EXPECT_TRUE(ScreenFixture::waitFor([&] { return local.has_value(); }, 30'000));
        return local.value_or(QUrl());
    };
    EXPECT_FALSE(fetch(QStringLiteral("/same.png")).isEmpty()) << "within https";
    EXPECT_TRUE(fetch(QStringLiteral("/down.png")).isEmpty()) << "https to http";
    EXPECT_TRUE(f.server.requests().isEmpty());
}

} // namespace
