/*
 * Drives a DesktopCastSender through whole sessions against a fake receiver running in the same
 * test program, and checks both sides: what the sender reports about itself and what messages
 * reached the receiver. Nearly everything is asynchronous, so a test starts an action, lets the Qt
 * event loop run until a condition holds, and then reads the recorded messages or signal spies.
 * The usual path is listen, configure the address, connect, wait for the session, load media, wait
 * for PLAYING. Spies have to exist before the action they count. The last test needs no connection
 * and checks only which TLS errors are accepted.
 */
#include "platform/DesktopCastSender.h"
#include "platform/cast/CastChannel.h"

#include "cast/FakeCastReceiver.h"
#include "QtPrinters.h"

#include <QJsonArray>
#include <QSslError>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Has to reach the receiver unchanged as the appId of the LAUNCH message.
const QString kAppId = QStringLiteral("CC1AD845");
// An upper bound and not a delay: qWaitFor returns as soon as its condition holds. It must stay
// above the silence limit in kFastTiming, or the silent receiver case would time out before the
// fault is raised.
constexpr int kWaitMs = 5000;
// A ping every 100 ms; silence found after 1.5 s, well under the waits.
constexpr CastChannel::Timing kFastTiming { 100, 1500, 3000 };

// Builds the same media on each call. The LOAD test repeats most of these values as literals, so a
// change here needs the same change there.
CastMediaInformation episodeMedia()
{
    CastMediaInformation media;
    media.contentId = QStringLiteral("http://10.0.0.2:8080/media/ep1.mp4?token=a");
    media.streamType = CastMediaInformation::StreamType::Buffered;
    media.contentType = QStringLiteral("video/mp4");
    // Goes out as the number 1, while the stream type goes out as the text BUFFERED.
    media.metadataType = CastMediaInformation::MetadataType::Movie;
    media.title = QStringLiteral("الحلقة الأولى");
    media.subtitle = QStringLiteral("هجوم العمالقة");
    media.image = QUrl(QStringLiteral("http://10.0.0.2:8080/images/ep1-300.jpg"));
    media.imageWidth = 480;
    media.imageHeight = 720;
    // Zero is still sent, as "duration": 0. The length the sender shows later is the one the
    // receiver reports.
    media.streamDuration = 0;
    return media;
}

// The sender with the fake receiver configured by address; the heartbeat is fast so that
// silence is found in well under the waits.
class CastSenderTest : public ::testing::Test {
protected:
    // The receiver listens before its address is read, so that the address given to the sender
    // carries the port in use. If listening fails, the fatal assertion in SetUp keeps the test
    // body from running.
    void SetUp() override
    {
        ASSERT_TRUE(receiver.listen());
        sender.setTiming(kFastTiming);
        sender.setup(kAppId);
        sender.setConfiguredDevices({ receiver.address() });
    }

    // Connects to the fake receiver through the chooser, as a user does.
    void openSession()
    {
        ASSERT_TRUE(sender.showDeviceChooser());
        sender.connectDevice(0);
        // connectDevice returns while the session is still opening, so the helper waits here.
        // ASSERT macros return from the function they stand in, which is why the helpers that use
        // them return void.
        ASSERT_TRUE(QTest::qWaitFor([&] { return sender.hasSession(); }, kWaitMs));
    }
    void openSessionWithMedia()
    {
        openSession();
        sender.loadMedia(episodeMedia());
        // Waiting for PLAYING gives the caller a media session that can be paused, moved or
        // stopped; right after loadMedia there may be none yet.
        ASSERT_TRUE(QTest::qWaitFor([&] { return sender.playerState() == QLatin1String("PLAYING"); }, kWaitMs));
    }
    // Counts all messages of the type that the receiver holds, not just those that arrive after
    // the call. A second message of the same type therefore needs count = 2, as with the two
    // CONNECTs. Returns false on timeout, so the calling test can assert in its own body.
    bool waitForMessage(const QString& type, int count = 1)
    {
        return QTest::qWaitFor([&] { return receiver.receivedOfType(type).size() >= count; }, kWaitMs);
    }

    // Declared before the sender, so it is destroyed after it: the sender goes away while its peer
    // still exists.
    FakeCastReceiver receiver;
    DesktopCastSender sender;
};

TEST_F(CastSenderTest, ConfiguredReceiversAreListedAndBadAddressesLeftOut)
{
    sender.setConfiguredDevices({ receiver.address(), QStringLiteral("tv.local"), QStringLiteral("[::1]:9000"),
        QStringLiteral("not a host/") });
    // Four addresses go in and three come out in the same order, the one with a space and a slash
    // being dropped. Fatal on a mismatch, because the at() calls below need three entries.
    ASSERT_EQ(sender.deviceList().size(), 3);
    EXPECT_EQ(sender.deviceList().at(0).port, receiver.port());
    EXPECT_EQ(sender.deviceList().at(1).host, QStringLiteral("tv.local"));
    EXPECT_EQ(sender.deviceList().at(1).port, DesktopCastSender::kDefaultPort);
    // The brackets only separate an IPv6 address from its port, so they are not part of the host.
    EXPECT_EQ(sender.deviceList().at(2).host, QStringLiteral("::1"));

    // Nothing configured and nothing to search with: no chooser.
    DesktopCastSender lonely;
    EXPECT_FALSE(lonely.showDeviceChooser());
    EXPECT_FALSE(lonely.chooserOpen());
}

TEST_F(CastSenderTest, ConnectingLaunchesTheApplicationAndJoinsIt)
{
    // Created before the session opens, or the one signal it has to count would be missed.
    QSignalSpy session(&sender, &CastSender::sessionChanged);
    openSession();

    EXPECT_EQ(session.count(), 1);
    EXPECT_TRUE(session.first().first().toBool());
    EXPECT_FALSE(sender.chooserOpen());
    EXPECT_EQ(sender.sessionState(), QStringLiteral("connected"));
    EXPECT_EQ(sender.devices().first().toMap().value(QStringLiteral("state")), QStringLiteral("connected"));
    // The receiver's row offers to end the session.
    EXPECT_EQ(sender.devices().first().toMap().value(QStringLiteral("action")), QStringLiteral("قطع الاتصال"));

    // The platform connection first, then the launch, then the application's connection.
    ASSERT_TRUE(waitForMessage(QStringLiteral("CONNECT"), 2));
    // A snapshot, so it is taken only after both CONNECTs have arrived.
    const QList<FakeCastReceiver::Received> connects = receiver.receivedOfType(QStringLiteral("CONNECT"));
    EXPECT_EQ(connects.at(0).destination, CastChannel::kPlatformId);
    EXPECT_EQ(connects.at(0).nameSpace, CastChannel::kConnectionNamespace);
    // The second CONNECT goes to the launched application's own transport id and not to the
    // platform.
    EXPECT_EQ(connects.at(1).destination, receiver.transportId);
    const QList<FakeCastReceiver::Received> launches = receiver.receivedOfType(QStringLiteral("LAUNCH"));
    ASSERT_EQ(launches.size(), 1);
    EXPECT_EQ(launches.first().nameSpace, CastChannel::kReceiverNamespace);
    EXPECT_EQ(launches.first().payload.value(QStringLiteral("appId")).toString(), kAppId);
    EXPECT_EQ(receiver.received.first().source, CastChannel::kSenderId);
}

TEST_F(CastSenderTest, LoadCarriesTheMediaInformationFieldByField)
{
    openSession();
    sender.loadMedia(episodeMedia());
    ASSERT_TRUE(waitForMessage(QStringLiteral("LOAD")));
    EXPECT_TRUE(sender.controlsShown());
    EXPECT_EQ(sender.mediaTitle(), QStringLiteral("الحلقة الأولى"));

    const FakeCastReceiver::Received load = receiver.receivedOfType(QStringLiteral("LOAD")).first();
    EXPECT_EQ(load.nameSpace, CastChannel::kMediaNamespace);
    EXPECT_EQ(load.destination, receiver.transportId);
    EXPECT_EQ(load.payload.value(QStringLiteral("sessionId")).toString(), receiver.appSessionId);
    const QJsonObject media = load.payload.value(QStringLiteral("media")).toObject();
    // The address has to arrive whole, including its query string.
    EXPECT_EQ(media.value(QStringLiteral("contentId")).toString(), episodeMedia().contentId);
    EXPECT_EQ(media.value(QStringLiteral("streamType")).toString(), QStringLiteral("BUFFERED"));
    EXPECT_EQ(media.value(QStringLiteral("contentType")).toString(), QStringLiteral("video/mp4"));
    // Compared as a QJsonValue on purpose: toInt() would also give 0 for a missing key, while an
    // undefined value is not equal to QJsonValue(0).
    EXPECT_EQ(media.value(QStringLiteral("duration")), QJsonValue(0));
    const QJsonObject metadata = media.value(QStringLiteral("metadata")).toObject();
    EXPECT_EQ(metadata.value(QStringLiteral("metadataType")), QJsonValue(1));
    EXPECT_EQ(metadata.value(QStringLiteral("title")).toString(), QStringLiteral("الحلقة الأولى"));
    EXPECT_EQ(metadata.value(QStringLiteral("subtitle")).toString(), QStringLiteral("هجوم العمالقة"));
    const QJsonArray images = metadata.value(QStringLiteral("images")).toArray();
    ASSERT_EQ(images.size(), 1);
    // Compares the whole object, so an extra key fails as well as a wrong value.
    EXPECT_EQ(images.first().toObject(),
        (QJsonObject { { QStringLiteral("url"), QStringLiteral("http://10.0.0.2:8080/images/ep1-300.jpg") },
            { QStringLiteral("width"), 480 }, { QStringLiteral("height"), 720 } }));
    // Nothing the media information does not have: no tracks, styles, breaks or custom data.
    EXPECT_EQ(media.keys(), (QStringList { QStringLiteral("contentId"), QStringLiteral("contentType"),
                                QStringLiteral("duration"), QStringLiteral("metadata"), QStringLiteral("streamType") }));
}

TEST_F(CastSenderTest, StatusMovesTheSeekBarAndTheControlsSendCommands)
{
    openSessionWithMedia();
    // The load gave a duration of 0, so this value can only have come from the receiver's status.
    EXPECT_EQ(sender.duration(), receiver.mediaDuration);

    receiver.sendMediaStatus(QStringLiteral("PAUSED"), 30);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sender.paused(); }, kWaitMs));
    // An exact comparison works because the position stands still while paused.
    EXPECT_DOUBLE_EQ(sender.position(), 30);
    // While it plays, the position runs on between statuses.
    receiver.sendMediaStatus(QStringLiteral("PLAYING"), 60);
    // No further status is sent after the one at 60, so passing 60.2 shows that the sender
    // advances the position by itself.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sender.position() > 60.2; }, kWaitMs));
    EXPECT_LT(sender.position(), 65);

    const qint64 mediaSessionId = 1; // the fake receiver's first media
    sender.togglePause();
    ASSERT_TRUE(waitForMessage(QStringLiteral("PAUSE")));
    // togglePause chooses PAUSE or PLAY from the state the sender currently knows. Without this
    // wait the second call could still see a playing state and send PAUSE again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sender.paused(); }, kWaitMs));
    sender.togglePause();
    ASSERT_TRUE(waitForMessage(QStringLiteral("PLAY")));
    sender.seek(120);
    ASSERT_TRUE(waitForMessage(QStringLiteral("SEEK")));
    // At least 120 and not exactly 120, since playback has resumed and the position may already
    // have moved on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sender.position() >= 120; }, kWaitMs));
    sender.setVolume(0.25);
    ASSERT_TRUE(QTest::qWaitFor([&] { return qFuzzyCompare(sender.volume(), 0.25); }, kWaitMs));
    sender.stopMedia();
    ASSERT_TRUE(waitForMessage(QStringLiteral("STOP")));
    EXPECT_FALSE(sender.controlsShown());

    // These four act on the media, so each must use the media namespace and name the media
    // session. The STOP here differs from the one sent on disconnecting, which goes to the
    // receiver namespace and names the application's session.
    for (const QString& type : { QStringLiteral("PAUSE"), QStringLiteral("PLAY"), QStringLiteral("SEEK"), QStringLiteral("STOP") }) {
        const FakeCastReceiver::Received command = receiver.receivedOfType(type).first();
        EXPECT_EQ(command.nameSpace, CastChannel::kMediaNamespace) << type.toStdString();
        EXPECT_EQ(command.payload.value(QStringLiteral("mediaSessionId")).toInteger(), mediaSessionId) << type.toStdString();
    }
    EXPECT_EQ(receiver.receivedOfType(QStringLiteral("SEEK")).first().payload.value(QStringLiteral("currentTime")),
        QJsonValue(120));
    // Volume belongs to the device and not to the media, hence the receiver namespace and the
    // level nested inside a volume object.
    const FakeCastReceiver::Received volume = receiver.receivedOfType(QStringLiteral("SET_VOLUME")).first();
    EXPECT_EQ(volume.nameSpace, CastChannel::kReceiverNamespace);
    EXPECT_EQ(volume.payload.value(QStringLiteral("volume")).toObject().value(QStringLiteral("level")), QJsonValue(0.25));
    // Stopping the media keeps the session.
    EXPECT_TRUE(sender.hasSession());
}

// The receiver's word that the media played to its end is told once; a stop is no end.
TEST_F(CastSenderTest, TheEndOfTheMediaIsReportedOnceAndAStopIsNoEnd)
{
    openSessionWithMedia();
    QSignalSpy finished(&sender, &CastSender::mediaFinished);
    receiver.sendMediaStatus(QStringLiteral("IDLE"), 30, QStringLiteral("CANCELLED"));
    // The state was already PLAYING before the cancel. Without seeing IDLE first, the next wait
    // for PLAYING could pass at once on the old state.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sender.playerState() == QLatin1String("IDLE"); }, kWaitMs));
    receiver.sendMediaStatus(QStringLiteral("PLAYING"), 1400);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sender.playerState() == QLatin1String("PLAYING"); }, kWaitMs));
    EXPECT_EQ(finished.count(), 0);

    receiver.sendMediaStatus(QStringLiteral("IDLE"), 1420, QStringLiteral("FINISHED"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 1; }, kWaitMs));
    receiver.sendMediaStatus(QStringLiteral("IDLE"), 1420, QStringLiteral("FINISHED"));
    // Acts as a marker: messages on one connection arrive in order, so once the pause is seen the
    // repeated FINISHED before it has been handled, and the count below is final.
    receiver.sendMediaStatus(QStringLiteral("PAUSED"), 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sender.paused(); }, kWaitMs));
    EXPECT_EQ(finished.count(), 1);
}

TEST_F(CastSenderTest, HeartbeatGoesBothWays)
{
    openSession();
    ASSERT_TRUE(waitForMessage(QStringLiteral("PING"), 3));
    EXPECT_EQ(receiver.receivedOfType(QStringLiteral("PING")).first().nameSpace, CastChannel::kHeartbeatNamespace);
    // The other direction: the receiver pings and the sender has to answer with PONG.
    receiver.sendJson(CastChannel::kHeartbeatNamespace, CastChannel::kPlatformId, { { QStringLiteral("type"), QStringLiteral("PING") } });
    ASSERT_TRUE(waitForMessage(QStringLiteral("PONG")));
    // Answered pings keep the session well past the silence limit.
    QTest::qWait(2000);
    EXPECT_TRUE(sender.hasSession());
}

TEST_F(CastSenderTest, DisconnectingStopsTheApplicationAndClosesTheConnections)
{
    QSignalSpy session(&sender, &CastSender::sessionChanged);
    QSignalSpy faulted(&sender, &DesktopCastSender::faulted);
    openSessionWithMedia();
    sender.disconnectDevice();
    // Checked without waiting: the session ends locally at once, while the closing messages are
    // still on their way.
    EXPECT_FALSE(sender.hasSession());
    EXPECT_FALSE(sender.controlsShown());
    // Two CLOSEs, as two CONNECTs opened the session. STOP is read next without a wait of its own,
    // which relies on it being sent ahead of the last CLOSE.
    ASSERT_TRUE(waitForMessage(QStringLiteral("CLOSE"), 2));
    const FakeCastReceiver::Received stop = receiver.receivedOfType(QStringLiteral("STOP")).first();
    EXPECT_EQ(stop.nameSpace, CastChannel::kReceiverNamespace);
    EXPECT_EQ(stop.payload.value(QStringLiteral("sessionId")).toString(), receiver.appSessionId);
    ASSERT_EQ(session.count(), 2);
    EXPECT_FALSE(session.last().first().toBool());
    // A disconnect the user asked for is not a fault.
    EXPECT_EQ(faulted.count(), 0);
}

// Every fault ends the session once, says why, and leaves the sender ready for the local
// player (no session, no controls, loads go nowhere) and for a new session.
TEST_F(CastSenderTest, EveryFaultEndsTheSessionCleanly)
{
    const struct {
        const char* what;
        // Run once media is playing. In the oversized case the length prefix 00010001 is 65537,
        // one more than 64 KiB (65536), and only 100 bytes follow, so the fault has to come from
        // the length alone. In the next case the length 3 is valid and matches the three bytes
        // sent, so it is the content that must be refused.
        std::function<void(FakeCastReceiver&)> misbehave;
        QString message;
    } cases[] {
        { "receiver closes", [](FakeCastReceiver& r) { r.closeClient(); }, QStringLiteral("انقطع الاتصال بجهاز العرض") },
        { "receiver falls silent", [](FakeCastReceiver& r) { r.answerPings = false; },
            QStringLiteral("توقف جهاز العرض عن الاستجابة، انتهى العرض") },
        { "frame over 64 KiB", [](FakeCastReceiver& r) { r.sendRaw(QByteArray::fromHex("00010001") + QByteArray(100, 'x')); },
            QStringLiteral("أرسل جهاز العرض رسالة غير صالحة، انتهى العرض") },
        { "frame that is not a message", [](FakeCastReceiver& r) { r.sendRaw(QByteArray::fromHex("00000003ffffff")); },
            QStringLiteral("أرسل جهاز العرض رسالة غير صالحة، انتهى العرض") },
        { "JSON that is not an object",
            [](FakeCastReceiver& r) { r.sendPayload(CastChannel::kMediaNamespace, r.transportId, QStringLiteral("[1,2]")); },
            QStringLiteral("أرسل جهاز العرض رسالة غير صالحة، انتهى العرض") },
        { "load failed",
            [](FakeCastReceiver& r) {
                // Arrives after the media has reached PLAYING, and still has to end the session.
                r.sendJson(CastChannel::kMediaNamespace, r.transportId,
                    { { QStringLiteral("type"), QStringLiteral("LOAD_FAILED") }, { QStringLiteral("requestId"), 4 } });
            },
            QStringLiteral("تعذر تشغيل الحلقة على جهاز العرض") },
        { "application stopped elsewhere",
            [](FakeCastReceiver& r) {
                // An empty application list means the launched application no longer runs, even
                // though the connection itself is still up.
                r.sendJson(CastChannel::kReceiverNamespace, CastChannel::kPlatformId,
                    { { QStringLiteral("type"), QStringLiteral("RECEIVER_STATUS") },
                        { QStringLiteral("status"), QJsonObject { { QStringLiteral("applications"), QJsonArray {} } } } });
            },
            QStringLiteral("انتهى العرض على الجهاز") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Hides the fixture's receiver and sender. Each case needs a new pair, because the
        // previous one ended in a fault and the signal counts must start from zero.
        FakeCastReceiver receiver;
        ASSERT_TRUE(receiver.listen());
        DesktopCastSender sender;
        sender.setTiming(kFastTiming);
        sender.setup(kAppId);
        sender.setConfiguredDevices({ receiver.address() });
        QSignalSpy session(&sender, &CastSender::sessionChanged);
        QSignalSpy faulted(&sender, &DesktopCastSender::faulted);
        sender.connectDevice(0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return sender.hasSession(); }, kWaitMs));
        sender.loadMedia(episodeMedia());
        ASSERT_TRUE(QTest::qWaitFor([&] { return sender.playerState() == QLatin1String("PLAYING"); }, kWaitMs));

        c.misbehave(receiver);
        ASSERT_TRUE(QTest::qWaitFor([&] { return faulted.count() > 0; }, kWaitMs));
        // Keeps the event loop running a little longer, so that a second report of the same fault,
        // such as one from the socket closing afterwards, would be counted.
        QTest::qWait(50);
        EXPECT_EQ(faulted.count(), 1);
        EXPECT_EQ(faulted.first().first().toString(), c.message);
        EXPECT_FALSE(sender.hasSession());
        EXPECT_FALSE(sender.controlsShown());
        EXPECT_EQ(sender.sessionState(), QString());
        // One signal with true on opening and one with false on the fault.
        ASSERT_EQ(session.count(), 2);
        EXPECT_FALSE(session.last().first().toBool());
        // Taken before the extra loadMedia. The count must stay the same afterwards, with 50 ms
        // for a stray LOAD to arrive.
        const qsizetype loads = receiver.receivedOfType(QStringLiteral("LOAD")).size();
        sender.loadMedia(episodeMedia());
        QTest::qWait(50);
        EXPECT_EQ(receiver.receivedOfType(QStringLiteral("LOAD")).size(), loads);
        // The receiver's connection is gone.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !receiver.hasClient(); }, kWaitMs));
    }
}

TEST_F(CastSenderTest, FailuresBeforeTheSessionOpensAreReported)
{
    const struct {
        const char* what;
        bool listening;
        bool failLaunch;
        QString message;
    } cases[] {
        { "nothing listening", false, false, QStringLiteral("تعذر الاتصال بجهاز العرض") },
        { "launch refused", true, true, QStringLiteral("تعذر تشغيل تطبيق العرض على الجهاز") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto receiver = std::make_unique<FakeCastReceiver>();
        receiver->failLaunch = c.failLaunch;
        ASSERT_TRUE(receiver->listen());
        const QString address = receiver->address();
        // The receiver listened only to obtain a real address. Destroying it leaves that address
        // with nothing behind it, so the connection attempt fails.
        if (!c.listening)
            receiver.reset();
        DesktopCastSender sender;
        sender.setTiming(kFastTiming);
        sender.setup(kAppId);
        sender.setConfiguredDevices({ address });
        QSignalSpy session(&sender, &CastSender::sessionChanged);
        QSignalSpy faulted(&sender, &DesktopCastSender::faulted);
        sender.connectDevice(0);
        // Read before the event loop runs again, so connectDevice itself has to set this state and
        // cannot report the failure beforehand.
        EXPECT_EQ(sender.sessionState(), QStringLiteral("connecting"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return faulted.count() > 0; }, kWaitMs));
        EXPECT_EQ(faulted.first().first().toString(), c.message);
        EXPECT_EQ(sender.sessionState(), QString());
        // The session never opened, so there is no change to announce, not even one with false.
        EXPECT_EQ(session.count(), 0);
    }
}

TEST(CastChannelTest, OnlyTheCertificateErrorsOfAReceiverAreLetThrough)
{
    EXPECT_TRUE(CastChannel::acceptableErrors({ QSslError(QSslError::SelfSignedCertificate),
        QSslError(QSslError::HostNameMismatch), QSslError(QSslError::CertificateExpired) }));
    for (const QSslError::SslError refused : { QSslError::CertificateSignatureFailed, QSslError::NoPeerCertificate,
             QSslError::InvalidPurpose, QSslError::CertificateRevoked, QSslError::CertificateBlacklisted }) {
        // Each refused error is paired with an accepted one, so a check that passes the list as
        // soon as it finds one acceptable error would fail here: every error in the list has to be
        // acceptable.
        EXPECT_FALSE(CastChannel::acceptableErrors({ QSslError(QSslError::SelfSignedCertificate), QSslError(refused) }))
            << refused;
    }
}

} // namespace
