/*
 * Checks the steps around a request the user waits for: the connection check, overlay and activity
 * indicator on, the request, both off again, then the answer applied or the failure told. A
 * scripted local server gives the answers, and the recording shell writes each visible step to a
 * log. Comparing the whole log checks the order as well as the steps, so a new step or a swapped
 * pair fails here. Answers arrive only while the event loop runs, which is why the tests wait for
 * a callback before they look.
 */
#include "ui/WaitedRequest.h"
#include "protocol/CommunityRequests.h"
#include "protocol/ContentRequests.h"
#include "support/ScreenFixture.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// The log writes an alert as title, bar, message; this one has no message, so it ends with the
// bar.
const QString kNoConnection = QStringLiteral("alert:لا يوجد اتصال بالانترنت|");
const QString kConnectionError = QStringLiteral("alert:خطأ في الاتصال|حدث خطأ يرجى المحاولة مرة أخرى");

class WaitedRequestTest : public ::testing::Test {
protected:
    ScreenFixture f;
    // Declared after the fixture because it is built from its context, and so destroyed before it.
    ViewlessScreen screen { f.context };

    // Sends the same request for the simpler tests and passes on the result of send(): true when
    // the request went out. With no arguments but the first, the overlay is shown and nothing
    // follows a failure.
    bool fetch(Api::JsonHandler apply, std::function<void()> afterFailure = {}, bool overlay = true)
    {
        waited::Options options;
        options.overlay = overlay;
        options.afterFailure = std::move(afterFailure);
        return waited::send(screen, requests::getNews(), std::move(apply), std::move(options));
    }
};

TEST_F(WaitedRequestTest, Offline)
{
    f.connectivity.setConnected(false);
    bool applied = false;
    EXPECT_FALSE(fetch([&](const QJsonObject&) { applied = true; }));
    // The alert is the only entry: the check comes before the overlay and the indicator are
    // switched on.
    EXPECT_EQ(f.shell.log, (QStringList { kNoConnection }));
    // Gives a request sent by mistake time to reach the server before the count is read.
    TestHttpServer::settle(100);
    EXPECT_EQ(f.server.requestCount(), 0);
    EXPECT_FALSE(applied);
}

TEST_F(WaitedRequestTest, SuccessAndFailure)
{
    f.server.answerCommand("getNews", ScriptedAnswer::json(QByteArray(R"({"result":[1,2]})")));
    QJsonObject answer;
    ASSERT_TRUE(fetch([&](const QJsonObject& a) {
        // The overlay and the indicator are already off when the answer is applied.
        EXPECT_FALSE(f.shell.progressVisible());
        EXPECT_FALSE(f.shell.networkActivity());
        answer = a;
    }));
    // send() returns before the answer is handled, so both are still on here.
    EXPECT_TRUE(f.shell.progressVisible());
    EXPECT_TRUE(f.shell.networkActivity());
    ASSERT_TRUE(ScreenFixture::waitFor([&] { return !answer.isEmpty(); }));
    // Overlay before indicator, both when they go on and when they go off.
    EXPECT_EQ(f.shell.log, (QStringList { "progress:show", "activity:on", "progress:hide", "activity:off" }));
    EXPECT_TRUE(f.shell.alerts.isEmpty());

    // Cleared so that the second half compares its own steps alone.
    f.shell.log.clear();
    f.server.answerCommand("getNews", ScriptedAnswer::json(QByteArray("{}"), 500));
    bool applied = false;
    bool afterFailure = false;
    ASSERT_TRUE(fetch([&](const QJsonObject&) { applied = true; },
        [&] {
            // The alert must already be recorded when the follow-up runs; the log can't show this,
            // since the follow-up writes nothing to it.
            EXPECT_EQ(f.shell.alerts.size(), 1) << "the alert comes before the failure follow-up";
            afterFailure = true;
        }));
    ASSERT_TRUE(ScreenFixture::waitFor([&] { return afterFailure; }));
    EXPECT_FALSE(applied);
    EXPECT_EQ(f.shell.log,
        (QStringList { "progress:show", "activity:on", "progress:hide", "activity:off", kConnectionError }));
}

// Without the overlay (a pull to refresh) the steps are the same but for the overlay.
TEST_F(WaitedRequestTest, WithoutTheOverlay)
{
    f.server.answerCommand("getNews", ScriptedAnswer::json(QByteArray("{}"), 500));
    bool afterFailure = false;
    // No apply function is given: the 500 answer takes the failure path, which has no use for it.
    ASSERT_TRUE(fetch(
        {}, [&] { afterFailure = true; }, false));
    ASSERT_TRUE(ScreenFixture::waitFor([&] { return afterFailure; }));
    EXPECT_EQ(f.shell.log, (QStringList { "activity:on", "activity:off", kConnectionError }));
}

// Every option, each in the row that shows it: what the shell saw from the first step to the
// last, and whether the answer was applied.
TEST_F(WaitedRequestTest, EachOptionChangesOnlyItsStep)
{
    const ScriptedAnswer ok = ScriptedAnswer::json(QByteArray(R"({"result":[]})"));
    // Answered with success, but under a content type other than JSON.
    const ScriptedAnswer html = ScriptedAnswer::withType("text/html", "<p>{}</p>");
    const ScriptedAnswer failed = ScriptedAnswer::json(QByteArray("{}"), 500);
    // One row: the connection and the answer, a function that changes the default options, then
    // the expected result of send(), whether the answer was applied, and the full log.
    struct Case {
        const char* name;
        bool online;
        ScriptedAnswer answer;
        std::function<void(waited::Options&)> choose;
        bool sent;
        bool applied;
        QStringList log;
    };
    // Rows start from default options and change what their name says, so a difference from the
    // plain log comes from that option. With neither overlay nor indicator the log is empty
    // although the answer is applied.
    const QList<Case> cases {
        { "offline, a given alert", false, ok,
            [](waited::Options& o) {
                o.offline = waited::Alert { "عنوان", "رسالة" };
            },
            false, false, { "alert:عنوان|رسالة" } },
        { "offline, unchecked: sent all the same", false, ok,
            [](waited::Options& o) { o.offline = waited::Unchecked {}; }, true, true,
            { "progress:show", "activity:on", "progress:hide", "activity:off" } },
        { "no indicator", true, ok, [](waited::Options& o) { o.indicator = false; }, true, true,
            { "progress:show", "progress:hide" } },
        { "neither overlay nor indicator", true, ok,
            [](waited::Options& o) {
                o.overlay = false;
                o.indicator = false;
            },
            true, true, {} },
        { "JSON refused under another content type", true, html, [](waited::Options&) {}, true, false,
            { "progress:show", "activity:on", "progress:hide", "activity:off", kConnectionError } },
        { "failure, a given alert", true, failed,
            [](waited::Options& o) {
                o.failure = waited::Alert { "خطأ", "حاول لاحقا" };
            },
            true, false,
            { "progress:show", "activity:on", "progress:hide", "activity:off", "alert:خطأ|حاول لاحقا" } },
        { "failure, an error card", true, failed,
            [](waited::Options& o) {
                o.failure = waited::Card { QString(), "بطاقة" };
            },
            true, false,
            { "progress:show", "activity:on", "progress:hide", "activity:off", "banner:error:|بطاقة" } },
        { "failure, silent", true, failed, [](waited::Options& o) { o.failure = waited::Silent {}; }, true,
            false, { "progress:show", "activity:on", "progress:hide", "activity:off" } },
        { "no longer wanted: ended, nothing applied or told", true, failed,
            [](waited::Options& o) { o.stillWanted = [] { return false; }; }, true, false,
            { "progress:show", "activity:on", "progress:hide", "activity:off" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.shell.log.clear();
        // Server, log and connection are set anew for each row; otherwise the offline rows would
        // affect those after them.
        f.server.reset();
        f.server.answerCommand("getNews", c.answer);
        f.connectivity.setConnected(c.online);
        waited::Options options;
        c.choose(options);
        bool applied = false;
        bool ended = false;
        // Set after the row's own choices, so that a row can't replace it.
        options.afterFailure = [&] { ended = true; };
        EXPECT_EQ(waited::send(
                      screen, requests::getNews(),
                      [&](const QJsonObject&) {
                          applied = true;
                          ended = true;
                      },
                      std::move(options)),
            c.sent);
        if (c.sent) {
            ASSERT_TRUE(f.server.waitForRequests(1));
            // A dropped or silent outcome calls nothing: wait for the indicator or the overlay.
            ScreenFixture::waitFor([&] { return ended; }, 1000);
        }
        EXPECT_EQ(applied, c.applied);
        EXPECT_EQ(f.shell.log, c.log);
    }
}

// The overlay is shown for the owner the options name, and the answer is bound to it: gone
// before the answer, nothing is applied and the overlay it showed is gone with it.
TEST_F(WaitedRequestTest, AnOwnerOtherThanTheScreenTakesTheOverlayAndTheAnswer)
{
    ScriptedAnswer slow = ScriptedAnswer::json(QByteArray(R"({"result":[]})"));
    // The server keeps the answer back until release(), which leaves time to destroy the owner
    // while the request is under way.
    slow.held = true;
    f.server.answerCommand("getNews", slow);
    auto owner = std::make_unique<QObject>();
    waited::Options options;
    options.owner = owner.get();
    bool applied = false;
    ASSERT_TRUE(waited::send(
        screen, requests::getNews(), [&](const QJsonObject&) { applied = true; }, std::move(options)));
    EXPECT_TRUE(f.shell.progressVisible());
    ASSERT_TRUE(f.server.waitForRequests(1));
    // No event loop runs between this and the two checks below, so the overlay and the indicator
    // must go off during the destruction itself.
    owner.reset();
    EXPECT_FALSE(f.shell.progressVisible());
    EXPECT_FALSE(f.shell.networkActivity());
    f.server.release("getNews");
    // Lets the late answer arrive, if it is still coming, before checking that nothing was
    // applied.
    TestHttpServer::settle(200);
    EXPECT_FALSE(applied);
}

// The other kinds of answer: raw bytes whatever their type, an upload, a download to a file.
TEST_F(WaitedRequestTest, RawUploadAndDownloadAnswers)
{
    f.server.answerCommand("getNews", ScriptedAnswer::withType("text/html", "raw"));
    QByteArray raw;
    // The same content type is refused by send(), which expects JSON.
    ASSERT_TRUE(waited::sendRaw(screen, requests::getNews(), [&](const QByteArray& body) { raw = body; }));
    ASSERT_TRUE(ScreenFixture::waitFor([&] { return !raw.isEmpty(); }));
    EXPECT_EQ(raw, "raw");

    f.server.answerCommand(
        "saveBackup", ScriptedAnswer::json(QByteArray(R"({"result":[{"status":"Done"}]})")));
    QByteArray uploaded;
    // The handler gets the body as bytes, even though the answer is JSON.
    ASSERT_TRUE(waited::upload(screen, requests::saveBackup({ "1", "u" }, "file"),
        [&](const QByteArray& body) { uploaded = body; }));
    ASSERT_TRUE(ScreenFixture::waitFor([&] { return !uploaded.isEmpty(); }));
    // Shows that the upload went out under its own command, not the one used before.
    EXPECT_EQ(f.server.lastRequest().command(), "saveBackup");

    // A download asks for a plain address, so the answer is scripted by path instead of by
    // command.
    f.server.answerPath("/stored.bin", ScriptedAnswer::withType("application/octet-stream", "bytes"));
    QByteArray downloaded;
    // The handler gets a file name and the status. The file is read inside the handler, so the
    // test doesn't depend on it lasting longer.
    ASSERT_TRUE(waited::download(screen, f.server.url("/stored.bin"), [&](const QString& file, int status) {
        EXPECT_EQ(status, 200);
        QFile in(file);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        downloaded = in.readAll();
    }));
    ASSERT_TRUE(ScreenFixture::waitFor([&] { return !downloaded.isEmpty(); }));
    EXPECT_EQ(downloaded, "bytes");
    // After all three kinds of request nothing is left switched on.
    EXPECT_FALSE(f.shell.progressVisible());
    EXPECT_FALSE(f.shell.networkActivity());
}

} // namespace
