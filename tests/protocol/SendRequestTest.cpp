/*
 * Sends built requests through Api to a scripted local HTTP server and checks what arrives there.
 * Each step hands completion() a lambda that starts one call; completion() pumps the event loop
 * until a handler has run and returns a text naming that handler and the answer's size. The test
 * then reads server.lastRequest(), so the order is always send, wait, inspect.
 */
#include "protocol/Api.h"
#include "protocol/CommunityRequests.h"
#include "protocol/ContentRequests.h"
#include "support/QtPrinters.h"
#include "support/TestHttpServer.h"

#include <QNetworkAccessManager>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A built request goes to its own server, through the same envelope as hand-made pairs.
class SendRequest : public ::testing::Test {
protected:
    // The three roots share one host and differ in path, so the recorded path alone shows which
    // root a request was sent to.
    SendRequest()
        : api(&network, server.url("/animecp/animeapi63/"), server.url("/aanimeApp63/"), server.url("/"))
    {
    }

    // Waits for one completion; the text says which handler ran and what it got.
    template <typename Start> QString completion(Start start)
    {
        QString outcome;
        start([&](const auto& answer) { outcome = QStringLiteral("success %1").arg(answer.size()); },
            [&](const QString& reason) { outcome = QStringLiteral("failure ") + reason; });
        // An empty outcome means that no handler has run yet. Both handlers write a non-empty
        // prefix, so an empty answer still ends the wait, as "success 0".
        EXPECT_TRUE(QTest::qWaitFor([&] { return !outcome.isEmpty(); }, 5000));
        return outcome;
    }

    // Members are built in this order: api takes the address of network and URLs from server, so
    // both must be declared before it.
    TestHttpServer server;
    QNetworkAccessManager network;
    Api api;
    QObject context;
};

TEST_F(SendRequest, EachOverloadUsesTheRequestsServerAndPairs)
{
    const requests::Request news = requests::getNews();
    EXPECT_EQ(completion([&](auto ok, auto fail) { api.send(news, &context, ok, fail); }), "success 0");
    EXPECT_EQ(server.lastRequest().path, "/animecp/animeapi63/");
    EXPECT_EQ(server.lastRequest().body, Api::formBody(news.params));

    const requests::Request rules = requests::getCommentsRuls();
    EXPECT_EQ(completion([&](auto ok, auto fail) { api.send(rules, &context, ok, fail); }), "success 0");
    EXPECT_EQ(server.lastRequest().path, "/aanimeApp63/");
    EXPECT_EQ(server.lastRequest().command(), "getCommentsRuls");

    // The video source is not JSON: sendRaw hands over the bytes whatever their type.
    server.answerCommand("getVideoURL", ScriptedAnswer::withType("text/plain", "QUJD"));
    const requests::Request video = requests::getVideoURL("9051", requests::VideoQuality::Standard);
    // The 4 is the length of "QUJD" exactly as scripted, so the text arrives undecoded.
    EXPECT_EQ(completion([&](auto ok, auto fail) { api.sendRaw(video, &context, ok, fail); }), "success 4");
    EXPECT_EQ(server.lastRequest().path, "/animecp/animeapi63/");
    EXPECT_EQ(server.lastRequest().formValue("quality"), QString("2"));

    const requests::Upload backup = requests::saveBackup({ "12", "abc" }, "SQLite format 3");
    EXPECT_EQ(completion([&](auto ok, auto fail) { api.upload(backup, &context, ok, fail); }), "success 2");
    EXPECT_EQ(server.lastRequest().path, "/aanimeApp63/");
    // The names are compared in order, with the file part first; that is why parts.value(0) below
    // is the file.
    EXPECT_EQ(server.lastRequest().formNames(), QStringList({ "fileToUpload", "command", "uid", "uniqID" }));
    EXPECT_EQ(server.lastRequest().parts.value(0).data, "SQLite format 3");
}

} // namespace
