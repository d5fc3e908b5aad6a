/*
 * Drives an EpisodeScreen against a scripted HTTP server and checks the requests it sends and the
 * effects the shell, cast session, library and watch state record. A test usually sets
 * preferences, opens the screen, scripts a getVideoURL answer, presses a control and waits until
 * requests and overlays are gone before it looks at the records. A scripted answer stays in force
 * until another replaces it, and the recorded lists grow for the whole test, so counts are running
 * totals. Later tests follow the play onward: to the cast receiver, to the companion app for
 * downloads, and to the next episode's screen, which replaces the first one.
 */
#include "ScreenFixture.h"
#include "VideoAnswer.h"

#include "core/PreferenceKeys.h"
#include "comments/CommentThread.h"
#include "episode/DownloadHandOff.h"
#include "episode/EpisodeScreen.h"
#include "library/WatchStateStore.h"
#include "platform/MpvPlayer.h"
#include "TestFilms.h"
#include "episode/container/Base64.h"
#include "episode/container/Container.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <memory>

namespace {

// These texts are compared literally with the recorded alerts and progress labels, so a change of
// wording in the screen has to be made here too.
const QString kNoConnection = QStringLiteral("لا يوجد اتصال بالانترنت");
const QString kConnectionError = QStringLiteral("خطأ في الاتصال");
const QString kTryAgain = QStringLiteral("حدث خطأ يرجى المحاولة مرة أخرى");
const QString kPleaseWait = QStringLiteral("يرجى الانتظار");
const QString kFileManagerMissing = QStringLiteral("يجب اولا تحميل تطبيق مدير الملفات");
const QString kVideo = QStringLiteral("http://127.0.0.1:8080/media/video/hd.mp4");

// The inputs the title's episode list gives.
QVariantMap episodeInputs()
{
    // The two ids come back in the request bodies (epID=9051, animeID=412). The two pictures
    // differ in their address so that a test can tell which size was chosen.
    return { { "epID", "9051" }, { "animeID", "412" }, { "animeName", QStringLiteral("جزيرة الفوانيس") },
        { "epName", QStringLiteral("الحلقة 3") }, { "epImage", "http://127.0.0.1:1/ep/170.jpg" },
        { "epImage300", "http://127.0.0.1:1/ep/300.jpg" }, { "enableWriteComment", 1 } };
}

using videoAnswer::sealed;

class EpisodeScreenTest : public ::testing::Test {
protected:
    // May be called again within one test: the new screen is created first, then takes the place
    // of the old one, while server answers, preferences and records carry over. Preferences that
    // the screen reads on opening must be written before this call. A failed ASSERT in here leaves
    // just this helper, not the calling test.
    void open(const QVariantMap& inputs = episodeInputs())
    {
        screen = h.create<EpisodeScreen>(QStringLiteral("EPDetails"), inputs);
        ASSERT_TRUE(screen);
        // Has to come before show(): a screen opened with playQuality starts its play on display,
        // and the ring of 101 steps would then run at its normal pace.
        screen->setRingStepInterval(1);
        ScreenFixture::show(*screen);
        ASSERT_TRUE(settle());
    }
    // Scripts the raw body, type and status, so a test can send something that is not a sealed
    // container at all.
    void answerSource(const QByteArray& body, const QByteArray& type = "text/plain", int status = 200)
    {
        h.server.answerCommand(QStringLiteral("getVideoURL"), ScriptedAnswer::withType(type, body, status));
    }
    // A null note leaves the key out, while an empty but non-null one would be sent. A null url
    // still goes out as an empty JSON string, which is how the test of a note without a source
    // gets its answer.
    void answerUrl(const QString& url, const QString& note = {})
    {
        QJsonObject first { { "url", url } };
        if (!note.isNull())
            first.insert("note", note);
        // The object becomes the first element of the result, and the whole is then sealed the way
        // the screen expects to receive it.
        answerSource(sealed(videoAnswer::result(first)));
    }
    // Until no request is in flight and no overlay is up (the ring included).
    bool settle()
    {
        // One idle moment is not enough, because the screen is briefly idle between two stages,
        // such as the answer's spinner and the ring. So the idle state is checked again after a
        // short pause, and if something has started by then and is still running, the result is
        // false; it does not wait a second time.
        return ScreenFixture::waitFor([this] { return h.api.inFlight() == 0 && !h.shell.progressVisible(); })
            && (TestHttpServer::settle(20), h.api.inFlight() == 0 && !h.shell.progressVisible());
    }
    // Runs the action on the screen the fixture owns. A screen that the shell puts in its place is
    // not reached this way, so the up-next tests show and settle that one by hand.
    void press(void (EpisodeScreen::*action)())
    {
        (screen.get()->*action)();
        ASSERT_TRUE(settle());
    }

    // Requests stand in order of arrival over the whole test, unless the test clears them.
    [[nodiscard]] QList<RecordedRequest> sourceRequests() const
    {
        return h.server.requestsFor(QStringLiteral("getVideoURL"));
    }
    // Fixed to episode 9051 of title 412; tests that play another episode look in the library
    // themselves.
    [[nodiscard]] bool seen() const
    {
        return h.library.loadSeenSet(QStringLiteral("412")).contains(QStringLiteral("9051"));
    }
    // Searches the alerts recorded so far in any position, so it does not tell which came last;
    // tests that care about order or number check the list as well.
    [[nodiscard]] bool alerted(const QString& title, const QString& message) const
    {
        return std::any_of(h.shell.alerts.cbegin(), h.shell.alerts.cend(),
            [&](const Shell::Alert& alert) { return alert.title == title && alert.message == message; });
    }
    // Counts ring updates above zero, so an update that merely shows the empty ring is left out. A
    // complete ring gives 101, and two plays in one test give 202.
    [[nodiscard]] qsizetype ringSteps() const
    {
        return std::count_if(h.shell.progressUpdates.cbegin(), h.shell.progressUpdates.cend(),
            [](const Shell::Progress& p) { return p.kind == Shell::Progress::Kind::Ring && p.value > 0; });
    }

    // Declared before the screen on purpose: members are destroyed in reverse order, so the screen
    // goes first, while the server, shell and stores it works with still exist.
    ScreenFixture h;
    std::unique_ptr<EpisodeScreen> screen;
};

// ---- Opening ----------------------------------------------------------------------------

TEST_F(EpisodeScreenTest, OpensWithItsInputsCountsTheVisitOnceWithoutOverlayAndMarksNothing)
{
    open();
    EXPECT_EQ(screen->title(), QStringLiteral("الحلقة 3"));
    EXPECT_EQ(screen->animeName(), QStringLiteral("جزيرة الفوانيس"));
    const auto visits = h.server.requestsFor(QStringLiteral("updateAnimeVisiterCount"));
    ASSERT_EQ(visits.size(), 1);
    // The body is compared byte for byte, so the order of the parameters counts as well as their
    // values.
    EXPECT_EQ(visits.first().body, QByteArray("animeID=412&command=updateAnimeVisiterCount"));
    EXPECT_FALSE(h.shell.log.contains(QStringLiteral("progress:show")));
    // The visit count is the sole request of an opening: neither comments nor a video source are
    // asked for until the user acts.
    EXPECT_EQ(h.server.requestCount(), 1);

    // Coming back into view is not a new opening.
    ScreenFixture::hide(*screen);
    ScreenFixture::show(*screen);
    // There is no event to wait for when nothing should happen, so a fixed pause gives a wrong
    // second request time to arrive.
    TestHttpServer::settle(50);
    EXPECT_EQ(h.server.requestsFor(QStringLiteral("updateAnimeVisiterCount")).size(), 1);
    EXPECT_FALSE(seen());
    EXPECT_TRUE(h.library.loadLastSeen().isEmpty());
}

TEST_F(EpisodeScreenTest, AFailedVisitCountShowsNothing)
{
    // Scripted before open(), because the request goes out while the screen is being shown.
    h.server.answerCommand(QStringLiteral("updateAnimeVisiterCount"), ScriptedAnswer::json("{}", 500));
    open();
    EXPECT_TRUE(h.shell.alerts.isEmpty());
    EXPECT_TRUE(h.shell.banners.isEmpty());
}

// One stored settings value and the controls it should leave visible.
struct ControlsCase {
    const char* name;
    QJsonValue settings; // undefined: no settings stored yet
    bool play;
    bool download;
};

class EpisodeScreenControlsTest : public EpisodeScreenTest,
                                  public ::testing::WithParamInterface<ControlsCase> { };

TEST_P(EpisodeScreenControlsTest, ServerSettingsHideThePlayOrDownloadControls)
{
    // Undefined means the key is not written at all, which is a different case from an empty
    // settings object; both must leave the controls visible.
    if (!GetParam().settings.isUndefined())
        h.preferences.write(PreferenceKeys::settingsDic, GetParam().settings);
    open();
    EXPECT_EQ(screen->playControlsShown(), GetParam().play);
    EXPECT_EQ(screen->downloadControlsShown(), GetParam().download);
}

// The comparison is strict in value and type. The text "3" hides the download controls, while "2"
// and the number 3 leave them; the text "1" hides play, while "0" leaves it. The two settings work
// independently. The last argument turns the case name into part of the test name, so names must
// be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Settings, EpisodeScreenControlsTest,
    ::testing::Values(ControlsCase { "noSettings", QJsonValue(QJsonValue::Undefined), true, true },
        ControlsCase { "emptySettings", QJsonObject {}, true, true },
        ControlsCase { "downloadTwo", QJsonObject { { "EnableDownload", "2" } }, true, true },
        ControlsCase { "downloadThree", QJsonObject { { "EnableDownload", "3" } }, true, false },
        ControlsCase { "downloadNumberThree", QJsonObject { { "EnableDownload", 3 } }, true, true },
        ControlsCase { "playZero", QJsonObject { { "HidePlayButton", "0" } }, true, true },
        ControlsCase { "playOne", QJsonObject { { "HidePlayButton", "1" } }, false, true },
        ControlsCase { "bothHidden", QJsonObject { { "HidePlayButton", "1" }, { "EnableDownload", "3" } },
            false, false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EpisodeScreenTest, HiddenPicturesLeaveThePlaceholderButNotTheBackdrop)
{
    h.preferences.setFlag(PreferenceKeys::hideImage, true);
    open();
    EXPECT_TRUE(screen->hidesImage());
    // The address is still given although pictures are hidden: the flag tells the view to keep the
    // placeholder, and the backdrop goes on using the address.
    EXPECT_EQ(screen->epImage(), QStringLiteral("http://127.0.0.1:1/ep/170.jpg"));
}

TEST_F(EpisodeScreenTest, ThePromptRowTurnsCommentsOnOnce)
{
    open();
    EXPECT_FALSE(screen->enableComments());
    screen->selectRow(0);
    EXPECT_TRUE(screen->enableComments());
    // Read before settle(), while the comments request is still under way; this is the loading
    // text, not the final state.
    EXPECT_EQ(screen->thread()->status(), QStringLiteral("جاري تحميل التعليقات"));
    // The row does not act as a switch: a second selection neither turns comments off nor loads
    // them again, hence the single getComments request below.
    screen->selectRow(0);
    EXPECT_TRUE(screen->enableComments());
    ASSERT_TRUE(settle());
    EXPECT_EQ(h.server.requestsFor(QStringLiteral("getComments")).size(), 1);

    // With the preference set, or the alternative layout, they are on from the start.
    h.preferences.setFlag(PreferenceKeys::enableComments, true);
    open();
    EXPECT_TRUE(screen->enableComments());
    // Switched back off so that the settings value on the next line is the one thing that can turn
    // comments on.
    h.preferences.setFlag(PreferenceKeys::enableComments, false);
    h.preferences.write(PreferenceKeys::settingsDic, QJsonObject { { "showPurchaseButtonForRigserUserOnly", "1" } });
    open();
    EXPECT_TRUE(screen->enableComments());
}

TEST_F(EpisodeScreenTest, RoutedNotificationsOpenTheirScreensOverThisOne)
{
    open();
    // The notification uses its own key names: epid and image170 have to arrive as the screen
    // inputs epID and epImage. The screen opened has the same identifier as the one it opens over,
    // which must not stop it.
    h.router.post(QStringLiteral("openEPview"), nullptr,
        { { "epid", "77" }, { "animeID", "5" }, { "animeName", "x" }, { "epName", "y" },
            { "image170", "http://127.0.0.1:1/p.jpg" } });
    ASSERT_TRUE(h.shell.lastPresentation());
    EXPECT_EQ(h.shell.lastPresentation()->identifier, QStringLiteral("EPDetails"));
    EXPECT_EQ(h.shell.lastPresentation()->from, QStringLiteral("EPDetails"));
    EXPECT_EQ(h.shell.lastPresentation()->inputs.value("epImage"), QStringLiteral("http://127.0.0.1:1/p.jpg"));
    h.router.post(QStringLiteral("openNewsview"), nullptr, { { "newsID", "3" }, { "newsTitle", "z" } });
    EXPECT_EQ(h.shell.lastPresentation()->identifier, QStringLiteral("newsDetails"));
}

// ---- Resolution -------------------------------------------------------------------------

TEST_F(EpisodeScreenTest, EachControlAsksForItsQualityAndPlaysAfterTheRing)
{
    open();
    // One scripted answer serves both presses; the qualities are told apart by the requests, 1 for
    // HD and 2 for SD.
    answerUrl(kVideo);
    press(&EpisodeScreen::playHD);
    press(&EpisodeScreen::playSD);
    ASSERT_EQ(sourceRequests().size(), 2);
    EXPECT_EQ(sourceRequests().at(0).body, QByteArray("command=getVideoURL&epID=9051&quality=1"));
    EXPECT_EQ(sourceRequests().at(1).body, QByteArray("command=getVideoURL&epID=9051&quality=2"));
    ASSERT_EQ(h.shell.playedVideos.size(), 2);
    EXPECT_EQ(h.shell.playedVideos.first().url, QUrl(kVideo));
    EXPECT_EQ(h.shell.playedVideos.first().title, QStringLiteral("الحلقة 3"));
    EXPECT_EQ(screen->currentVideoURL(), kVideo);
    // Each play is announced before the ring, so the player's engine loads while it runs.
    EXPECT_EQ(h.shell.preparedBefore, (QList<qsizetype> { 0, 1 }));

    // The wait (spinner) for the answer, then the ring of 101 steps labelled "please wait",
    // then the player.
    EXPECT_EQ(ringSteps(), 2 * 101);
    const Shell::Progress last = h.shell.progressUpdates.last();
    EXPECT_EQ(last.label, kPleaseWait);
    // The ring runs on past full: its last step has a value above 1.0.
    EXPECT_GT(last.value, 1.0);
    // The order of one complete play. The first show and hide belong to the wait for the answer,
    // with network activity on; the second pair is the ring, which involves no network. The player
    // starts after the ring has gone.
    const QStringList expectedTrail { "progress:show", "activity:on", "progress:hide", "activity:off",
        "progress:show", "progress:hide", "play:" + kVideo };
    // Two plays are in the log, so just its tail, as long as the expected trail, is compared.
    QStringList trail = h.shell.log.mid(h.shell.log.size() - expectedTrail.size());
    EXPECT_EQ(trail, expectedTrail);
}

TEST_F(EpisodeScreenTest, TheAnswerIsDecodedWhateverItsContentTypeAndWithEitherContainerVersion)
{
    open();
    // The content type goes from misleading to absent, and the body must be decoded regardless.
    for (const QByteArray& type : { QByteArray("text/html"), QByteArray("application/json"), QByteArray() }) {
        answerSource(sealed(videoAnswer::result({ { "url", kVideo } })), type);
        press(&EpisodeScreen::playHD);
    }
    // The pass phrase is written out because the container version is the parameter after it.
    answerSource(sealed(videoAnswer::result({ { "url", kVideo } }), QStringLiteral("test pass phrase"), 2));
    press(&EpisodeScreen::playHD);
    // Three content types plus the other container version make four plays.
    EXPECT_EQ(h.shell.playedVideos.size(), 4);
    EXPECT_TRUE(h.shell.alerts.isEmpty());
}

// An answer the screen must refuse. The status defaults to 200, so unless a case sets another, the
// body alone is the reason.
struct FailureCase {
    const char* name;
    QByteArray body;
    int status = 200;
};

class EpisodeScreenFailureTest : public EpisodeScreenTest,
                                 public ::testing::WithParamInterface<FailureCase> { };

TEST_P(EpisodeScreenFailureTest, EveryUnusableAnswerGivesTheConnectionAlertAndNeverAnOlderUrl)
{
    open();
    // A first play leaves a URL behind; the failing answer must not reuse it.
    answerUrl(kVideo);
    press(&EpisodeScreen::playHD);
    ASSERT_EQ(h.shell.playedVideos.size(), 1);
    // Noted before the marks are cleared. Without the clearing, the mark of the first, successful
    // play would make the later check for "not seen" fail whatever the failing answer did.
    const bool seenBefore = seen();
    h.library.clearAllMarks();

    answerSource(GetParam().body, "text/plain", GetParam().status);
    press(&EpisodeScreen::playSD);
    EXPECT_TRUE(seenBefore);
    EXPECT_EQ(h.shell.playedVideos.size(), 1);
    // The URL of the first play is dropped, not kept, so neither the player nor a download can
    // pick it up.
    EXPECT_TRUE(screen->currentVideoURL().isEmpty());
    ASSERT_EQ(h.shell.alerts.size(), 1);
    EXPECT_EQ(h.shell.alerts.first().title, kConnectionError);
    EXPECT_EQ(h.shell.alerts.first().message, kTryAgain);
    EXPECT_FALSE(seen());
    EXPECT_FALSE(h.shell.progressVisible());
    EXPECT_FALSE(h.shell.networkActivity());

    // Nor is it handed over for download.
    h.shell.press(QStringLiteral("موافق"));
    // The failing answer is still scripted, so the download asks again and fails the same way: a
    // second alert and no hand-off.
    press(&EpisodeScreen::downloadHD);
    EXPECT_TRUE(h.shell.openedUrls.isEmpty());
    EXPECT_EQ(h.shell.alerts.size(), 2);
}

// The cases go from the outside in: status, Base64, pass phrase, version, size, JSON, then the
// shape of the result. Each spoils one stage and keeps the earlier ones good: the HTTP failure
// carries a perfect body, and the 33 bytes are valid Base64 that fail later as a container. A
// single trailing line break is enough to refuse an answer. Only the first element counts, so an
// empty one fails even with a usable URL behind it, and a number is not turned into a URL text.
INSTANTIATE_TEST_SUITE_P(Answers, EpisodeScreenFailureTest,
    ::testing::Values(FailureCase { "httpFailure", sealed(videoAnswer::result({ { "url", kVideo } })), 500 },
        FailureCase { "notBase64", "<html>502</html>" },
        FailureCase { "trailingLineBreak", sealed(videoAnswer::result({ { "url", kVideo } })) + "\n" },
        FailureCase { "wrongPassPhrase", sealed(videoAnswer::result({ { "url", kVideo } }), "wrong pass phrase") },
        FailureCase { "unknownVersion", sealed(videoAnswer::result({ { "url", kVideo } }), "test pass phrase", 4) },
        FailureCase { "tooShort", QByteArray::fromStdString(container::base64Encode(container::Bytes(33, 3))) },
        FailureCase { "notJson", sealed("url=" + kVideo.toUtf8()) },
        FailureCase { "noResult", sealed(R"({"url":"http://127.0.0.1/v.mp4"})") },
        FailureCase { "resultNotArray", sealed(R"({"result":{"url":"http://127.0.0.1/v.mp4"}})") },
        FailureCase { "emptyResult", sealed(R"({"result":[]})") },
        FailureCase { "emptyFirstElement", sealed(R"({"result":[{},{"url":"http://127.0.0.1/v.mp4"}]})") },
        FailureCase { "firstElementNotObject", sealed(R"({"result":["http://127.0.0.1/v.mp4"]})") },
        FailureCase { "emptyUrl", sealed(R"({"result":[{"url":""}]})") },
        FailureCase { "urlNotText", sealed(R"({"result":[{"url":7}]})") }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EpisodeScreenTest, ANoteNeedsTwoCharactersAndShowsEvenWithoutUrl)
{
    open();
    // One character is below the limit: the note is ignored but the video still plays.
    answerUrl(kVideo, QStringLiteral("!"));
    press(&EpisodeScreen::playHD);
    EXPECT_TRUE(h.shell.banners.isEmpty());
    EXPECT_EQ(h.shell.playedVideos.size(), 1);

    // Two characters are the shortest note that is shown, and it does not hold up the play either.
    answerUrl(kVideo, QStringLiteral("تن"));
    press(&EpisodeScreen::playHD);
    ASSERT_EQ(h.shell.banners.size(), 1);
    EXPECT_EQ(h.shell.banners.first().title, QString());
    EXPECT_EQ(h.shell.banners.first().text, QStringLiteral("تن"));
    EXPECT_EQ(h.shell.banners.first().style, Shell::Banner::Style::Warning);
    EXPECT_EQ(h.shell.banners.first().seconds, 4);
    EXPECT_EQ(h.shell.playedVideos.size(), 2);

    // A note beside an empty URL comes first, then the alert.
    answerUrl(QString(), QStringLiteral("لا يوجد مصدر"));
    press(&EpisodeScreen::playHD);
    const qsizetype banner = h.shell.log.lastIndexOf(QStringLiteral("banner:warning:|لا يوجد مصدر"));
    const qsizetype alert = h.shell.log.lastIndexOf("alert:" + kConnectionError + "|" + kTryAgain);
    // lastIndexOf gives -1 for a missing entry, and any alert position would be greater than that,
    // so the banner's presence has to be proved before the order is compared.
    ASSERT_GE(banner, 0);
    EXPECT_GT(alert, banner);
    EXPECT_EQ(h.shell.playedVideos.size(), 2);
}

// ---- Connectivity and seen marking ----------------------------------------------------------

TEST_F(EpisodeScreenTest, OfflineAsksNothingPreparesNothingAndMarksNothing)
{
    open();
    answerUrl(kVideo);
    // The connection goes after the screen has opened, so these presses meet the check made before
    // a request is sent.
    h.connectivity.setConnected(false);
    screen->playHD();
    screen->downloadSD();
    EXPECT_TRUE(settle());
    EXPECT_TRUE(sourceRequests().isEmpty());
    // One alert per press, with a title and no message; no spinner appears because the check comes
    // before it.
    ASSERT_EQ(h.shell.alerts.size(), 2);
    EXPECT_TRUE(alerted(kNoConnection, QString()));
    EXPECT_FALSE(h.shell.log.contains(QStringLiteral("progress:show")));
    EXPECT_FALSE(seen());

    // The connection lost while the source was on its way: still nothing prepared.
    h.connectivity.setConnected(true);
    // Drops the connection when the source request arrives, so the answer comes back to a screen
    // that is already offline. Returning nullopt supplies no answer of its own. This exercises the
    // second check, the one made between the answer and the ring.
    h.server.setHandler([this](const RecordedRequest& request) -> std::optional<ScriptedAnswer> {
        if (request.command() == QLatin1String("getVideoURL"))
            h.connectivity.setConnected(false);
        return std::nullopt;
    });
    press(&EpisodeScreen::playHD);
    // The handler has left the connection off. Without this the download would be stopped by the
    // first check and never send its request.
    h.connectivity.setConnected(true);
    press(&EpisodeScreen::downloadHD);
    EXPECT_EQ(sourceRequests().size(), 2);
    // Two alerts from the presses made offline and two from the connections lost on the way.
    EXPECT_EQ(h.shell.alerts.size(), 4);
    EXPECT_EQ(h.shell.alerts.last().title, kNoConnection);
    EXPECT_EQ(ringSteps(), 0);
    EXPECT_TRUE(h.shell.playedVideos.isEmpty());
    EXPECT_TRUE(h.shell.openedUrls.isEmpty());
    EXPECT_FALSE(seen());
}

TEST_F(EpisodeScreenTest, PlayingRecordsTheEpisodeOnceAndMovesTheTitleLast)
{
    // Leaves the last-seen titles as 412, 500. The play must move 412 to the end instead of adding
    // it twice, giving 500, 412, and the second play must not add 9051 to the seen set again.
    h.library.recordWatching(QStringLiteral("1"), QStringLiteral("412"));
    h.library.recordWatching(QStringLiteral("2"), QStringLiteral("500"));
    open();
    answerUrl(kVideo);
    press(&EpisodeScreen::playHD);
    press(&EpisodeScreen::playSD);
    EXPECT_EQ(h.library.loadSeenSet(QStringLiteral("412")), (QStringList { "1", "9051" }));
    EXPECT_EQ(h.library.loadLastSeen(), (QStringList { "500", "412" }));
}

TEST_F(EpisodeScreenTest, WithSeenMarkingOffNothingIsRecorded)
{
    // The flag works the other way round from its name: true turns the marking off.
    h.preferences.setFlag(PreferenceKeys::enableSeen, true);
    h.library.recordWatching(QStringLiteral("2"), QStringLiteral("500"));
    open();
    answerUrl(kVideo);
    press(&EpisodeScreen::playHD);
    // A refused hand-off normally still marks the episode, so this path has to respect the flag
    // too.
    h.shell.openUrlAnswer = false;
    press(&EpisodeScreen::downloadHD);
    EXPECT_EQ(h.shell.playedVideos.size(), 1);
    EXPECT_FALSE(seen());
    EXPECT_EQ(h.library.loadLastSeen(), (QStringList { "500" }));
}

// ---- Casting ------------------------------------------------------------------------------

TEST_F(EpisodeScreenTest, AnOpenCastSessionGetsTheMediaInsteadOfTheLocalPlayer)
{
    h.cast.setSession(true);
    open();
    answerUrl(kVideo);
    press(&EpisodeScreen::playHD);
    EXPECT_TRUE(h.shell.playedVideos.isEmpty());
    EXPECT_TRUE(h.shell.preparedBefore.isEmpty()) << "the local player was readied for a cast";
    ASSERT_EQ(h.cast.loaded.size(), 1);
    // Compared as a whole, so a change in any field that takes part in the comparison shows up,
    // picture size and types included.
    CastMediaInformation expected;
    expected.contentId = kVideo;
    expected.streamType = CastMediaInformation::StreamType::Buffered;
    expected.contentType = QStringLiteral("video/mp4");
    expected.metadataType = CastMediaInformation::MetadataType::Movie;
    expected.title = QStringLiteral("الحلقة 3");
    expected.subtitle = QStringLiteral("جزيرة الفوانيس");
    // The large picture is preferred when the inputs have one; the second half of the test removes
    // it and expects the small one.
    expected.image = QUrl(QStringLiteral("http://127.0.0.1:1/ep/300.jpg"));
    expected.imageWidth = 480;
    expected.imageHeight = 720;
    EXPECT_EQ(h.cast.loaded.first(), expected);
    // The ring runs before a cast just as it does before a local play.
    EXPECT_EQ(ringSteps(), 101);
    EXPECT_TRUE(seen());

    // Without the large picture the small one goes; with the session closed, the local player.
    QVariantMap inputs = episodeInputs();
    inputs.remove("epImage300");
    open(inputs);
    press(&EpisodeScreen::playSD);
    ASSERT_EQ(h.cast.loaded.size(), 2);
    EXPECT_EQ(h.cast.loaded.last().image, QUrl(QStringLiteral("http://127.0.0.1:1/ep/170.jpg")));
    // The screen stays open while the session closes, which shows that cast or local is decided at
    // each press and not when the screen opens.
    h.cast.setSession(false);
    press(&EpisodeScreen::playSD);
    EXPECT_EQ(h.cast.loaded.size(), 2);
    EXPECT_EQ(h.shell.playedVideos.size(), 1);
}

TEST_F(EpisodeScreenTest, PlayingNamesTheEpisodeToTheDesktopLocallyOrCast)
{
    // In order: the episode id, its name, the title's name and the large picture.
    const MediaTrack expected { QStringLiteral("9051"), QStringLiteral("الحلقة 3"), QStringLiteral("جزيرة الفوانيس"),
        QUrl(QStringLiteral("http://127.0.0.1:1/ep/300.jpg")) };
    open();
    answerUrl(kVideo);
    press(&EpisodeScreen::playHD);
    EXPECT_EQ(h.nowPlaying.track(), expected);

    // Cast, and with episode pictures hidden: named without the picture.
    h.nowPlaying.setTrack({});
    h.cast.setSession(true);
    h.preferences.setFlag(PreferenceKeys::hideImage, true);
    open();
    press(&EpisodeScreen::playHD);
    ASSERT_EQ(h.cast.loaded.size(), 1);
    MediaTrack unpictured = expected;
    unpictured.picture = QUrl();
    EXPECT_EQ(h.nowPlaying.track(), unpictured);
}

TEST_F(EpisodeScreenTest, TheCastButtonSaysSoWhenNoReceiverIsNear)
{
    open();
    screen->showCastDevices();
    ASSERT_EQ(h.shell.banners.size(), 1);
    EXPECT_EQ(h.shell.banners.first().text, QStringLiteral("لا توجد أجهزة عرض متاحة"));
    h.cast.receiversFound = true;
    screen->showCastDevices();
    // The chooser is asked for both times; the banner appears only when it reports no receiver, so
    // the count of banners stays at one.
    EXPECT_EQ(h.cast.choosersShown, 2);
    EXPECT_EQ(h.shell.banners.size(), 1);
}

// ---- Download hand-off ----------------------------------------------------------------------

TEST(DownloadHandOff, InsertsTheValuesAsTheyAreAndTurnsTheMp4QueryIntoParameters)
{
    struct Case {
        const char* video;
        const char* expected;
    };
    const Case cases[] = {
        { "http://h:8080/media/video/hd.mp4",
            "tavlorafiles://?myurlurl=http://h:8080/media/video/hd.mp4&ePID=9051&animeID=412"
            "&fileURL=files.example:81/animecp/animeapi4/" },
        { "http://h/v/hd.mp4?token=a%20b&exp=9",
            "tavlorafiles://?myurlurl=http://h/v/hd.mp4&token=a%20b&exp=9&ePID=9051&animeID=412"
            "&fileURL=files.example:81/animecp/animeapi4/" },
        { "http://h/a.mp4?x=1&next=b.mp4?y=2",
            "tavlorafiles://?myurlurl=http://h/a.mp4&x=1&next=b.mp4&y=2&ePID=9051&animeID=412"
            "&fileURL=files.example:81/animecp/animeapi4/" },
        { "http://h/stream.m3u8?t=1",
            "tavlorafiles://?myurlurl=http://h/stream.m3u8?t=1&ePID=9051&animeID=412"
            "&fileURL=files.example:81/animecp/animeapi4/" },
        { "http://h/v.MP4?t=1",
            "tavlorafiles://?myurlurl=http://h/v.MP4?t=1&ePID=9051&animeID=412"
            "&fileURL=files.example:81/animecp/animeapi4/" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DownloadHandOff::url(QString::fromUtf8(c.video), QStringLiteral("9051"), QStringLiteral("412"),
                      QStringLiteral("files.example:81/animecp/animeapi4/")),
            QString::fromUtf8(c.expected))
            << c.video;
    }
}

TEST_F(EpisodeScreenTest, DownloadHandsTheEpisodeToTheCompanionAppAfterTheRing)
{
    // The configured host comes back at the end of the hand-off, followed by the path
    // /animecp/animeapi4/.
    h.config.set(Config::Key::FileEndpoint, QStringLiteral("files.example:81"));
    open();
    answerUrl(QStringLiteral("http://127.0.0.1:8080/v/9051.mp4?exp=9"));
    press(&EpisodeScreen::downloadSD);
    EXPECT_EQ(sourceRequests().last().body, QByteArray("command=getVideoURL&epID=9051&quality=2"));
    ASSERT_EQ(h.shell.openedUrls.size(), 1);
    EXPECT_EQ(h.shell.openedUrls.first().toString(QUrl::FullyEncoded),
        QStringLiteral("tavlorafiles://?myurlurl=http://127.0.0.1:8080/v/9051.mp4&exp=9&ePID=9051&animeID=412"
                       "&fileURL=files.example:81/animecp/animeapi4/"));
    EXPECT_EQ(ringSteps(), 101);
    // The search for "progress:hide" starts at the last "progress:show", which is the ring's; the
    // spinner's earlier hide would prove nothing about the ring. The hand-off must come after it.
    EXPECT_LT(h.shell.log.indexOf(QStringLiteral("progress:hide"), h.shell.log.lastIndexOf("progress:show")),
        h.shell.log.indexOf(QRegularExpression("url:.*")));
    EXPECT_TRUE(h.shell.playedVideos.isEmpty());
    EXPECT_TRUE(h.shell.alerts.isEmpty());
    EXPECT_TRUE(seen());
}

TEST_F(EpisodeScreenTest, ARefusedHandOffOffersTheCompanionAppAndStillMarksTheEpisode)
{
    open();
    // Makes the shell answer that the URL could not be opened, as when the companion app is not
    // installed.
    h.shell.openUrlAnswer = false;
    answerUrl(kVideo);
    press(&EpisodeScreen::downloadHD);
    ASSERT_EQ(h.shell.alerts.size(), 1);
    const Shell::Alert alert = h.shell.alerts.first();
    EXPECT_EQ(alert.title, kFileManagerMissing);
    EXPECT_EQ(alert.message, QString());
    ASSERT_EQ(alert.actions.size(), 2);
    EXPECT_EQ(alert.actions.at(0).title, QStringLiteral("إلغاء"));
    EXPECT_EQ(alert.actions.at(0).style, Shell::Action::Style::Cancel);
    EXPECT_EQ(alert.actions.at(1).title, QStringLiteral("تحميل"));
    EXPECT_TRUE(alert.actions.at(1).preferred);
    // The mark follows from the download press, not from the success of the hand-off.
    EXPECT_TRUE(seen());

    // The preferred action leads to the store page of the companion app.
    ASSERT_TRUE(h.shell.press(QStringLiteral("تحميل")));
    EXPECT_EQ(h.shell.openedUrls.last(), QUrl(QStringLiteral("https://store.tavlora.test/files")));

    // A video URL that makes the hand-off no URL at all gets the same alert; the platform is
    // not even asked.
    h.shell.openUrlAnswer = true;
    // Emptied so that the store page just opened does not count against the next checks.
    h.shell.openedUrls.clear();
    // The space in the path spoils the whole hand-off URL. The shell would now accept a URL, so
    // the alert can come only from the screen's own check.
    answerUrl(QStringLiteral("http://127.0.0.1:8080/v/a b.mp4"));
    press(&EpisodeScreen::downloadHD);
    EXPECT_TRUE(h.shell.openedUrls.isEmpty());
    ASSERT_EQ(h.shell.alerts.size(), 2);
    EXPECT_EQ(h.shell.alerts.last().title, kFileManagerMissing);
    ASSERT_TRUE(h.shell.press(QStringLiteral("إلغاء")));
    EXPECT_TRUE(h.shell.openedUrls.isEmpty());
}

// ---- Where the episode was left off --------------------------------------------------------

// A play hands the player a session that names the episode as it is played (quality, children
// mode, the title's poster the details screen left in the watch state); with recording off it
// writes no episode row.
TEST_F(EpisodeScreenTest, APlayCarriesTheSessionThatRemembersIt)
{
    // The poster is not among the screen's inputs; the session must take it from the watch state,
    // so it is saved before the play.
    TitleMemory title = h.watchState.title(QStringLiteral("412"));
    title.poster = QStringLiteral("http://127.0.0.1:1/p/412.jpg");
    h.watchState.saveTitle(title);
    h.preferences.setFlag(PreferenceKeys::enableChildrenMode, true);
    open();
    answerUrl(kVideo);
    press(&EpisodeScreen::playSD);
    ASSERT_TRUE(h.shell.playingSession);
    // Refers into the session of the first play. After the next press the checks go through
    // playingSession again, because that play brings its own session.
    const EpisodeWatch& e = h.shell.playingSession->episode();
    EXPECT_EQ(e.episodeId, QStringLiteral("9051"));
    EXPECT_EQ(e.titleId, QStringLiteral("412"));
    EXPECT_EQ(e.episodeName, QStringLiteral("الحلقة 3"));
    EXPECT_EQ(e.titleName, QStringLiteral("جزيرة الفوانيس"));
    EXPECT_EQ(e.episodeImage300, QStringLiteral("http://127.0.0.1:1/ep/300.jpg"));
    EXPECT_EQ(e.titleImage, title.poster);
    EXPECT_EQ(e.quality, QStringLiteral("2"));
    EXPECT_EQ(e.cmode, QStringLiteral("1"));
    EXPECT_TRUE(h.shell.playingSession->recordsEpisodes());
    EXPECT_FALSE(h.shell.playingSession->resumesWithoutAsking()) << "a play press asks";

    // The same flag that turns off seen marking also stops the session from recording; a session
    // is still handed over, with its quality filled in.
    h.preferences.setFlag(PreferenceKeys::enableSeen, true);
    press(&EpisodeScreen::playHD);
    ASSERT_TRUE(h.shell.playingSession);
    EXPECT_FALSE(h.shell.playingSession->recordsEpisodes());
    EXPECT_EQ(h.shell.playingSession->episode().quality, QStringLiteral("1"));
}

// Opened to play (the continue strip): the source is asked for once, in the quality given, and
// played from the saved second without a question, unless play is hidden on this screen.
TEST_F(EpisodeScreenTest, OpenedToPlayItPlaysAtOnceUnlessPlayIsHidden)
{
    for (const bool hidden : { false, true }) {
        // Both rounds share one fixture, so requests and session of the first must be cleared or
        // they would pass for those of the hidden round. The seen mark stays in the library, which
        // is why it is checked in the first round alone.
        h.server.clearRequests();
        h.shell.playingSession.reset();
        h.preferences.write(PreferenceKeys::settingsDic, QJsonObject { { "HidePlayButton", hidden ? "1" : "0" } });
        QVariantMap inputs = episodeInputs();
        inputs.insert("playQuality", 2);
        // Scripted before open(), since the play begins while the screen is being shown and open()
        // waits for it to finish.
        answerUrl(kVideo);
        open(inputs);
        if (hidden) {
            EXPECT_TRUE(sourceRequests().isEmpty());
            EXPECT_FALSE(h.shell.playingSession);
            continue;
        }
        ASSERT_EQ(sourceRequests().size(), 1);
        EXPECT_EQ(sourceRequests().first().body, QByteArray("command=getVideoURL&epID=9051&quality=2"));
        ASSERT_TRUE(h.shell.playingSession);
        // The counterpart of a play press, whose session asks before it resumes.
        EXPECT_TRUE(h.shell.playingSession->resumesWithoutAsking());
        EXPECT_TRUE(seen()) << "marked seen as a play press does";
        // Appearing again is not another opening.
        ScreenFixture::hide(*screen);
        ScreenFixture::show(*screen);
        ASSERT_TRUE(settle());
        EXPECT_EQ(sourceRequests().size(), 1);
    }
}


// ---- Up next ------------------------------------------------------------------------------


QJsonObject listedEpisode(const char* id, const char* name, int enableComment = 0)
{
    const QString i = QString::fromLatin1(id);
    return { { "id", i }, { "name", QString::fromUtf8(name) }, { "image170", "http://127.0.0.1:1/s/" + i },
        { "image300", "http://127.0.0.1:1/l/" + i }, { "enableComment", enableComment } };
}

// The title's list as the server sends it: 9050, 9051 (the episode of episodeInputs()), 9052.
const QJsonArray kTitleEpisodes { listedEpisode("9050", "الحلقة 2"), listedEpisode("9051", "الحلقة 3"),
    listedEpisode("9052", "الحلقة 4", 1) };

// Replaces the id and adds the list; name and pictures remain those of 9051. An id that is not in
// the list, such as 777, gives a screen that cannot find its own place in it.
QVariantMap listedInputs(const char* epID)
{
    QVariantMap inputs = episodeInputs();
    inputs.insert("epID", QString::fromLatin1(epID));
    inputs.insert("titleEpisodes", kTitleEpisodes);
    return inputs;
}


struct UpNextCase {
    const char* name;
    QVariantMap inputs;
    // The background list request: not scripted (none expected), answered, or failing.
    enum class Lookup { None, Answered, Fails } lookup = Lookup::None;
    QJsonValue settings = QJsonValue(QJsonValue::Undefined);
    const char* next = nullptr; // the next episode's id; null: none offered
};

// GoogleTest finds this by the argument's type, so it must stay in the same namespace. The suite
// below has no name function, so its tests are numbered and this is what puts the case name into
// the output.
void PrintTo(const UpNextCase& c, std::ostream* os)
{
    *os << c.name;
}

class EpisodeUpNextTest : public EpisodeScreenTest, public ::testing::WithParamInterface<UpNextCase> { };

// The next episode follows this one in the list as the server sent it (the title's list gives
// it; an episode opened otherwise asks for it once, in the background, when it plays).
TEST_P(EpisodeUpNextTest, TheNextEpisodeIsTheOneTheServerListsAfterThisOne)
{
    const UpNextCase& c = GetParam();
    // A case that passes empty braces holds a JSON null, which is not Undefined, so a null value
    // is stored for it.
    if (!c.settings.isUndefined())
        h.preferences.write(PreferenceKeys::settingsDic, c.settings);
    if (c.lookup == UpNextCase::Lookup::Answered)
        h.server.answerCommand(QStringLiteral("getAnimeDetails"),
            ScriptedAnswer::json(QJsonDocument(QJsonObject { { "result", kTitleEpisodes } }).toJson()));
    if (c.lookup == UpNextCase::Lookup::Fails)
        h.server.answerCommand(QStringLiteral("getAnimeDetails"), ScriptedAnswer::json("{}", 500));
    open(c.inputs);
    answerUrl(kVideo);
    press(&EpisodeScreen::playHD);
    // Holds for the case with the play button hidden as well: the setting hides the controls but
    // does not stop playHD(). What it takes away is the offer of a next episode.
    ASSERT_EQ(h.shell.playedVideos.size(), 1);
    const qsizetype lookups = h.server.requestsFor(QStringLiteral("getAnimeDetails")).size();
    // A screen that was given the list must not ask for it; one without it asks exactly once.
    EXPECT_EQ(lookups, c.lookup == UpNextCase::Lookup::None ? 0 : 1);
    if (lookups > 0) {
        EXPECT_EQ(h.server.requestsFor(QStringLiteral("getAnimeDetails")).first().body,
            QByteArray("animeID=412&command=getAnimeDetails"));
    }

    UpNext& upNext = h.shell.upNext();
    ASSERT_EQ(upNext.available(), c.next != nullptr);
    if (c.next) {
        EXPECT_EQ(screen->nextEpisode()->value("id").toString(), QString::fromLatin1(c.next));
        EXPECT_EQ(upNext.nextName(), screen->nextEpisode()->value("name").toString());
    }
    upNext.videoEnded();
    EXPECT_EQ(upNext.cardShown(), c.next != nullptr);
    // Stops the countdown; otherwise the next episode's screen could replace this one during the
    // second play.
    upNext.cancel();

    // Playing again asks for the list no second time.
    press(&EpisodeScreen::playHD);
    // This covers the failing lookup too: a list that could not be had is not asked for again by
    // the same screen.
    EXPECT_EQ(h.server.requestsFor(QStringLiteral("getAnimeDetails")).size(), lookups);
}

// The place in the list decides, with 9050 leading to 9051 and 9051 to 9052. Nothing is offered
// after the last row, for an id not listed, after a failed lookup or with play hidden. When the
// list comes by lookup, the result is the same as for the list given on opening.
INSTANTIATE_TEST_SUITE_P(Order, EpisodeUpNextTest,
    ::testing::Values(UpNextCase { "first", listedInputs("9050"), UpNextCase::Lookup::None, {}, "9051" },
        UpNextCase { "middle", listedInputs("9051"), UpNextCase::Lookup::None, {}, "9052" },
        UpNextCase { "last", listedInputs("9052"), UpNextCase::Lookup::None, {}, nullptr },
        UpNextCase { "notListed", listedInputs("777"), UpNextCase::Lookup::None, {}, nullptr },
        UpNextCase { "openedOtherwise", episodeInputs(), UpNextCase::Lookup::Answered, {}, "9052" },
        UpNextCase { "openedOtherwiseNoList", episodeInputs(), UpNextCase::Lookup::Fails, {}, nullptr },
        UpNextCase { "playButtonHidden", listedInputs("9051"), UpNextCase::Lookup::None,
            QJsonObject { { "HidePlayButton", "1" } }, nullptr }));

// Adds the path from one episode to the next. The fixture's own screen remains the first one; the
// helper returns the screen the shell created in its place.
class EpisodeUpNextPlayTest : public EpisodeScreenTest {
protected:
    // Plays this screen's episode in standard quality and lets the card count down to its end.
    EpisodeScreen* playToTheNext()
    {
        open(listedInputs("9051"));
        answerUrl(kVideo);
        press(&EpisodeScreen::playSD);
        // Set before the end is announced, so that the countdown uses the short tick from its
        // start.
        h.shell.upNext().setTickInterval(1);
        h.shell.upNext().videoEnded();
        EXPECT_TRUE(h.shell.upNext().cardShown());
        // Null if the replacement does not happen in time, or if the new screen is of another
        // type; callers assert on it before they use it.
        if (!ScreenFixture::waitFor([this] { return h.shell.log.contains("replace:EPDetails"); }))
            return nullptr;
        return qobject_cast<EpisodeScreen*>(h.shell.lastScreen());
    }
};

// At the end of the countdown the next episode's screen takes this one's place with the inputs
// the title's list gives, then plays as a press of its play button does, in the same quality.
TEST_F(EpisodeUpNextPlayTest, AtZeroTheNextEpisodesScreenTakesThePlaceAndPlaysInTheSameQuality)
{
    EpisodeScreen* next = playToTheNext();
    ASSERT_TRUE(next);
    const RecordingShell::Presentation* replaced = h.shell.lastPresentation();
    EXPECT_EQ(replaced->kind, RecordingShell::Presentation::Kind::Replace);
    EXPECT_EQ(replaced->from, QStringLiteral("EPDetails"));
    // A copy, so that the long list can be taken out and compared on its own. The rest is then
    // compared as a whole map, where an extra or missing input fails.
    QVariantMap inputs = replaced->inputs;
    EXPECT_EQ(inputs.take("titleEpisodes").toJsonArray(), kTitleEpisodes);
    EXPECT_EQ(inputs,
        (QVariantMap { { "epID", "9052" }, { "animeID", "412" }, { "animeName", QStringLiteral("جزيرة الفوانيس") },
            { "epName", QStringLiteral("الحلقة 4") }, { "epImage", "http://127.0.0.1:1/s/9052" },
            { "epImage300", "http://127.0.0.1:1/l/9052" }, { "enableWriteComment", 1 },
            // Played once on display, in the quality just used.
            { "playQuality", 2 } }));
    EXPECT_EQ(h.shell.playedVideos.size(), 1) << "nothing plays before the next screen is on display";

    // open() shortened the ring of the first screen alone, so the new one needs its own setting,
    // again before it is shown.
    next->setRingStepInterval(1);
    ScreenFixture::show(*next);
    ASSERT_TRUE(settle());
    // One request from each screen. The second asks for 9052 in quality 2, carried over from the
    // playSD() press.
    ASSERT_EQ(sourceRequests().size(), 2);
    EXPECT_EQ(sourceRequests().last().body, QByteArray("command=getVideoURL&epID=9052&quality=2"));
    EXPECT_EQ(ringSteps(), 2 * 101);
    ASSERT_EQ(h.shell.playedVideos.size(), 2);
    EXPECT_EQ(h.shell.playedVideos.last().title, QStringLiteral("الحلقة 4"));
    // Marked seen like any play.
    EXPECT_TRUE(h.library.loadSeenSet(QStringLiteral("412")).contains(QStringLiteral("9052")));
    // The last episode of the list: nothing after it.
    EXPECT_FALSE(h.shell.upNext().available());
    // Shown again later, it does not play again by itself.
    ScreenFixture::hide(*next);
    ScreenFixture::show(*next);
    ASSERT_TRUE(settle());
    EXPECT_EQ(sourceRequests().size(), 2);
}

TEST_F(EpisodeUpNextPlayTest, ANextSourceThatFailsTakesTheConnectionAlertAndGoesNoFurther)
{
    EpisodeScreen* next = playToTheNext();
    ASSERT_TRUE(next);
    // Scripted between the replacement and show(): the next screen asks for its source on display,
    // so the first play has succeeded and this one fails.
    answerSource("", "text/plain", 500);
    next->setRingStepInterval(1);
    ScreenFixture::show(*next);
    ASSERT_TRUE(settle());
    // A further pause, in case a late countdown or retry would move on to yet another screen; the
    // single replacement in the log shows that none did.
    TestHttpServer::settle(100);
    EXPECT_EQ(sourceRequests().size(), 2);
    EXPECT_TRUE(alerted(kConnectionError, kTryAgain));
    EXPECT_EQ(h.shell.playedVideos.size(), 1);
    EXPECT_FALSE(h.shell.upNext().available());
    EXPECT_EQ(h.shell.log.count("replace:EPDetails"), 1);
}

TEST_F(EpisodeUpNextPlayTest, WithAutoplayOffNoCardButTheNextEpisodeStillPlaysWhenAsked)
{
    // The setting suppresses the card, not the next episode itself: it stays available and can
    // still be asked for.
    h.watchState.setAutoplayNext(false);
    open(listedInputs("9051"));
    answerUrl(kVideo);
    press(&EpisodeScreen::playHD);
    UpNext& upNext = h.shell.upNext();
    upNext.videoEnded();
    EXPECT_FALSE(upNext.cardShown());
    ASSERT_TRUE(upNext.available());
    // No waiting is needed after this call, as the replacement is made at once and without a
    // countdown.
    upNext.playNext();
    ASSERT_EQ(h.shell.lastPresentation()->kind, RecordingShell::Presentation::Kind::Replace);
    EXPECT_EQ(h.shell.lastPresentation()->inputs.value("epID"), QStringLiteral("9052"));
}

// A cast session: the receiver's end brings the same card, and the next episode goes there.
TEST_F(EpisodeUpNextPlayTest, OnAnOpenCastSessionTheNextEpisodePlaysOnTheReceiver)
{
    h.cast.setSession(true);
    EpisodeScreen* next = playToTheNext();
    ASSERT_TRUE(next);
    next->setRingStepInterval(1);
    ScreenFixture::show(*next);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(h.shell.playedVideos.isEmpty());
    // One load per episode. The new screen finds the session still open and sends its video there,
    // so the local player is never used.
    ASSERT_EQ(h.cast.loaded.size(), 2);
    EXPECT_EQ(h.cast.loaded.last().title, QStringLiteral("الحلقة 4"));
}

TEST_F(EpisodeScreenTest, PlayingOffersTheTitlesIntroLengthAndTheListDropsRowsOfEpisodesItLacks)
{
    TitleMemory memory;
    memory.titleId = QStringLiteral("412");
    memory.introLength = 85;
    h.watchState.saveTitle(memory);
    // One row for an episode in the server's list and one for an episode that is not in it. Both
    // belong to title 412, so the list decides which row survives.
    for (const char* id : { "9051", "gone" }) {
        EpisodeWatch watch;
        watch.episodeId = QString::fromLatin1(id);
        watch.titleId = QStringLiteral("412");
        watch.position = 120;
        watch.duration = 1400;
        h.watchState.saveEpisode(watch);
    }
    // The screen opens without a list, so the play triggers the lookup; the arriving list is what
    // removes the row of the missing episode.
    h.server.answerCommand(QStringLiteral("getAnimeDetails"),
        ScriptedAnswer::json(QJsonDocument(QJsonObject { { "result", kTitleEpisodes } }).toJson()));
    open();
    answerUrl(kVideo);
    press(&EpisodeScreen::playHD);
    EXPECT_DOUBLE_EQ(h.shell.introSkip().introLength(), 85);
    EXPECT_TRUE(h.watchState.episode(QStringLiteral("9051")));
    EXPECT_FALSE(h.watchState.episode(QStringLiteral("gone")));

    // Marked anew in the player (a film without chapters), the length is the title's: the next
    // episode of the title offers it.
    const QString film = h.dir.filePath(QStringLiteral("plain.mp4"));
    ASSERT_TRUE(testFilms::make(film, { 3 }));
    MpvPlayer player(MpvPlayer::Output::Headless);
    ASSERT_TRUE(player.handle());
    IntroSkip& skip = h.shell.introSkip();
    skip.setPlayer(&player);
    player.load(QUrl::fromLocalFile(film));
    // Waits until the film has really advanced, so that the marked length is clearly above zero,
    // and until the skip control offers the mark.
    ASSERT_TRUE(ScreenFixture::waitFor([&] { return skip.markShown() && player.position() > 0.5; }, 20000));
    player.setPaused(true);
    // Pausing takes effect with a delay. Once the player reports it, the position stands still and
    // can be compared with the stored length below.
    ASSERT_TRUE(ScreenFixture::waitFor([&] { return player.paused(); }, 20000));
    skip.markIntroEnd();
    const double marked = h.watchState.title(QStringLiteral("412")).introLength;
    EXPECT_NEAR(marked, player.position(), 0.01);
    // The player is local to this test and is destroyed before the fixture's shell, which must not
    // keep a pointer to it.
    skip.setPlayer(nullptr);
    // A different episode of the same title: the length of 85 has been replaced by the marked one,
    // and it is kept per title, not per episode.
    open(listedInputs("9052"));
    press(&EpisodeScreen::playHD);
    EXPECT_DOUBLE_EQ(h.shell.introSkip().introLength(), marked);
}

} // namespace
