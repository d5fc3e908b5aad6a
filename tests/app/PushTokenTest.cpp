/*
 * Drives PushToken against a local HTTP server with scripted answers and a preferences file in a
 * temporary directory. Registering stores the token under `userToken` and sends it, and an
 * accepted answer copies it to `notificationToken`, which stops the same token from being sent
 * again. The launch refresh is decided from `timeStamp` and a clock the tests set through `now`.
 * Tests that could cause traffic call `drain()` before they look at request counts or at values an
 * answer might change.
 */
#include "app/PushToken.h"
#include "core/PreferenceKeys.h"
#include "core/Preferences.h"
#include "protocol/Api.h"
#include "support/TestHttpServer.h"

#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

namespace Keys = PreferenceKeys;

class PushTokenTest : public ::testing::Test {
protected:
    // PushToken gets the clock as a lambda that reads `now` on each call, so assigning `now` later
    // in a test moves time for the object already built.
    PushTokenTest()
        : preferences(dir.filePath("prefs.json"))
        , api(&network, server.url("/animecp/animeapi63/"), server.url("/aanimeApp63/"), server.url("/"))
        , push(
              preferences, api, [this] { return now; }, "iPad", "17.4")
    {
    }

    // Lets every request that was started finish, so "nothing sent" is not a matter of timing.
    void drain()
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return api.inFlight() == 0; }, 5000));
        TestHttpServer::settle(50);
    }

    // Members are built in this order: `preferences` needs a path inside `dir`, `api` needs
    // `server` and `network`, and `push` needs both `preferences` and `api`.
    QTemporaryDir dir;
    TestHttpServer server;
    QNetworkAccessManager network;
    Preferences preferences;
    Api api;
    // The quarter second makes a stamp cut to whole seconds fail the equality checks.
    double now = 1700000000.25;
    PushToken push;
};

TEST_F(PushTokenTest, TokenTextIsLowercaseHexWithoutSeparators)
{
    // The leading zero byte must still give two digits, so four bytes become eight characters.
    EXPECT_EQ(PushToken::stringFromDeviceToken(QByteArray::fromHex("00AB10ff")), "00ab10ff");
    EXPECT_EQ(PushToken::stringFromDeviceToken({}), "");
}

TEST_F(PushTokenTest, NewTokenIsStoredSentAndRecordedWhenTheServerSaysDone)
{
    server.answerCommand("saveUsersToken", ScriptedAnswer::json(R"({"result":{"status":"Done"}})"));
    push.didRegisterWithDeviceToken(QByteArray::fromHex("0aff00"));
    // Read before `drain()`: storing happens inside the call and does not wait for the answer.
    EXPECT_EQ(preferences.read(Keys::userToken).toString(), "0aff00");
    drain();

    ASSERT_EQ(server.requestCount(), 1);
    // The whole body is compared, so an extra field or another field order fails too.
    EXPECT_EQ(server.lastRequest().body,
        "UserToken=0aff00&command=saveUsersToken&envType=1&userDeviceModel=iPad&userSystem=17.4");
    EXPECT_EQ(server.lastRequest().path, "/animecp/animeapi63/");
    EXPECT_EQ(preferences.read(Keys::notificationToken).toString(), "0aff00");

    // The next launch registers the same token again: stored, not sent.
    push.didRegisterWithDeviceToken(QByteArray::fromHex("0aff00"));
    drain();
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_EQ(preferences.read(Keys::userToken).toString(), "0aff00");
}

TEST_F(PushTokenTest, OnlyADoneAnswerMarksTheTokenAccepted)
{
    // Three of these carry a correct `Done` body and spoil only its nesting, its HTTP status or
    // its content type.
    const struct {
        const char* what;
        ScriptedAnswer answer;
    } cases[] = {
        { "other status", ScriptedAnswer::json(R"({"result":{"status":"Error"}})") },
        { "status in a list", ScriptedAnswer::json(R"({"result":[{"status":"Done"}]})") },
        { "server error", ScriptedAnswer::json(R"({"result":{"status":"Done"}})", 500) },
        { "not JSON", ScriptedAnswer::withType("text/html", R"({"result":{"status":"Done"}})") },
        { "dropped",
            [] {
                ScriptedAnswer a;
                a.drop = true;
                return a;
            }() },
    };
    // "older" differs from "beef", so a wrongly accepted answer would show as "beef", and each
    // round starts from the same state.
    preferences.write(Keys::notificationToken, QStringLiteral("older"));
    for (const auto& test : cases) {
        server.answerCommand("saveUsersToken", test.answer);
        push.didRegisterWithDeviceToken(QByteArray::fromHex("beef"));
        drain();
        EXPECT_EQ(preferences.read(Keys::notificationToken).toString(), "older") << test.what;
        EXPECT_EQ(preferences.read(Keys::userToken).toString(), "beef") << test.what;
    }
}

TEST_F(PushTokenTest, FirstLaunchStampsTheTimeAndSendsNothing)
{
    // With a token stored, the absence of a request can only come from the missing time stamp.
    preferences.write(Keys::userToken, QStringLiteral("abcd"));
    push.refreshAtLaunch();
    drain();
    EXPECT_EQ(preferences.read(Keys::timeStamp).toDouble(), now);
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(PushTokenTest, RefreshRunsOnlyWhenStrictlyMoreThanFiveDaysPassed)
{
    // Five days are 5 * 86400 = 432000 seconds. A double near 1.7e9 still resolves well under a
    // millisecond, so the 432000.001 case stays distinct from the limit.
    const double stamp = 1700000000.5;
    const struct {
        double elapsed;
        bool sends;
    } cases[]
        = { { 0, false }, { 431999.9, false }, { 432000, false }, { 432000.001, true }, { 900000, true } };
    for (const auto& test : cases) {
        server.clearRequests();
        // All three values are written again each round, because a refresh that sends also moves
        // the stamp.
        preferences.write(Keys::userToken, QStringLiteral("abcd"));
        preferences.write(Keys::notificationToken, QStringLiteral("abcd"));
        preferences.write(Keys::timeStamp, stamp);
        now = stamp + test.elapsed;
        server.answerCommand("saveUsersToken", ScriptedAnswer::json(R"({"result":{"status":"Done"}})"));

        push.refreshAtLaunch();
        drain();
        EXPECT_EQ(server.requestCount(), test.sends ? 1 : 0) << test.elapsed;
        EXPECT_EQ(preferences.read(Keys::timeStamp).toDouble(), test.sends ? now : stamp) << test.elapsed;
        if (test.sends) {
            // Sent even though the server has it already, and its answer is not looked at.
            EXPECT_EQ(server.lastRequest().formValue("UserToken"), QString("abcd"));
            EXPECT_EQ(server.lastRequest().command(), "saveUsersToken");
        }
    }
}

TEST_F(PushTokenTest, RefreshAnswerIsIgnored)
{
    preferences.write(Keys::userToken, QStringLiteral("new1"));
    preferences.write(Keys::notificationToken, QStringLiteral("old0"));
    preferences.write(Keys::timeStamp, now - 500000);
    server.answerCommand("saveUsersToken", ScriptedAnswer::json(R"({"result":{"status":"Done"}})"));
    push.refreshAtLaunch();
    drain();
    // Without proof that the request went out, an unchanged "old0" below would show nothing about
    // the answer.
    ASSERT_EQ(server.requestCount(), 1);
    EXPECT_EQ(preferences.read(Keys::notificationToken).toString(), "old0");
}

TEST_F(PushTokenTest, DueRefreshWithoutATokenOnlyRestamps)
{
    // 500000 seconds is past the 432000 limit, so the refresh is due, and no `userToken` was
    // written to this new store.
    preferences.write(Keys::timeStamp, now - 500000);
    push.refreshAtLaunch();
    drain();
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_EQ(preferences.read(Keys::timeStamp).toDouble(), now);
}

} // namespace
