/*
 * Tests the player's D-Bus service from the outside, on a private session bus. Commands come from
 * playerctl in a process of its own, pass through the service to the media session and end at the
 * local player or at the cast receiver. Changes travel the other way, as property values and
 * Seeked signals. The service answers on the test's own thread, so every wait for a client has to
 * keep the event loop running. A command that has returned may not have taken effect yet, and the
 * tests therefore wait for the player's or the receiver's state before they compare.
 */
#include "DesktopFixture.h"
#include "QtPrinters.h"
#include "platform/desktop/MprisAdaptors.h"
#include "platform/desktop/MprisService.h"

#include <QDBusConnectionInterface>
#include <QProcess>
#include <QSignalSpy>

#include <memory>

namespace {

// The id holds a blank, a slash and an Arabic letter, none of which may stand in a D-Bus object
// path.
const MediaTrack kTrack { QStringLiteral("ep 12/ب"), QStringLiteral("الحلقة الثانية عشرة"),
    QStringLiteral("هجوم العمالقة"), QUrl(QStringLiteral("http://127.0.0.1:8080/images/ep12-300.png")) };
// The id's UTF-8 bytes, with each one that is not a letter or digit written as an underscore and
// two hex digits: the blank is _20, the slash _2f, and the letter's two bytes are _d8_a8. The 12
// after _20 is the id's own.
const QString kTrackPath = QStringLiteral("/org/tavlora/episode/ep_2012_2f_d8_a8");

// Another client's ear for the player's Seeked signal.
class SeekedListener final : public QObject {
    Q_OBJECT

public:
    // Positions in microseconds, in the order they arrived.
    QList<qlonglong> heard;

public slots:
    // The D-Bus connection below finds this slot by its text, "seeked(qlonglong)". Another name or
    // argument type would still compile but would no longer connect.
    void seeked(qlonglong microseconds) { heard.append(microseconds); }
};

// The service on the test's bus, driven by playerctl, a real client of the protocol.
class MprisServiceTest : public DesktopFixture {
protected:
    void SetUp() override
    {
        DesktopFixture::SetUp();
        service.setEnabled(true);
        // Getting the plain name shows that no other player holds it on this bus; a second one is
        // given a longer name, as the last test shows.
        ASSERT_EQ(service.serviceName(), MprisService::kServiceName);
    }

    // playerctl's answer (standard output, trimmed), once it has finished; the event loop runs
    // meanwhile, so the service answers it.
    QString playerctl(const QStringList& arguments, int expectedExitCode = 0)
    {
        QProcess process;
        // Points playerctl at the test's bus instead of the session bus of whoever runs the tests.
        process.setProcessEnvironment(bus.environment());
        process.start(QStringLiteral("playerctl"), QStringList { QStringLiteral("--player=tavlora") } + arguments);
        if (!process.waitForStarted(kWaitMs)) {
            ADD_FAILURE() << "playerctl did not start (is it installed?)";
            return {};
        }
        // QProcess::waitForFinished() would block this thread without serving D-Bus calls, and
        // playerctl would wait for an answer that cannot come.
        if (!waitFor([&] { return process.state() == QProcess::NotRunning; })) {
            ADD_FAILURE() << "playerctl " << arguments.join(' ').toStdString() << " hangs";
            // The process has to be gone before the QProcess object is destroyed at the return.
            process.kill();
            process.waitForFinished();
            return {};
        }
        // Not fatal, so the caller still gets the output. A refused command is expected by passing
        // another exit code, as the test for "next" does.
        EXPECT_EQ(process.exitCode(), expectedExitCode) << arguments.join(' ').toStdString() << ": "
                                         << process.readAllStandardError().toStdString();
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }
    // playerctl reports seconds with six decimals.
    double playerctlPosition() { return playerctl({ QStringLiteral("position") }).toDouble(); }

    // Declared before the service, which is constructed with it: members are initialised in the
    // order of their declaration.
    QDBusConnection client = bus.connect("client");
    MprisService service { session, client };
};

TEST_F(MprisServiceTest, TrackIdsWriteEveryOtherCharacterInHex)
{
    // The underscore is escaped as well, because it opens an escape: left alone, the ids "_2d" and
    // "-" would give the same path. An empty id cannot make a path element and gets the protocol's
    // NoTrack path.
    const std::pair<QString, QString> cases[] {
        { QStringLiteral("1234"), QStringLiteral("/org/tavlora/episode/1234") },
        { QStringLiteral("aZ9_-."), QStringLiteral("/org/tavlora/episode/aZ9_5f_2d_2e") },
        { QStringLiteral("ح"), QStringLiteral("/org/tavlora/episode/_d8_ad") },
        { QString(), QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack") },
    };
    for (const auto& [id, path] : cases)
        EXPECT_EQ(MprisPlayerAdaptor::trackId(id).path(), path) << id.toStdString();
}

TEST_F(MprisServiceTest, StatusMetadataAndTransportFollowThePlayer)
{
    // No player has been given to the session yet.
    EXPECT_EQ(playerctl({ QStringLiteral("status") }), "Stopped");

    session.setTrack(kTrack);
    // An ASSERT inside a helper leaves only the helper; this macro ends the test too.
    ASSERT_NO_FATAL_FAILURE(playFilm());
    EXPECT_EQ(playerctl({ QStringLiteral("status") }), "Playing");
    const QStringList metadata
        = playerctl({ QStringLiteral("metadata"), QStringLiteral("--format"),
                        QStringLiteral("{{mpris:trackid}}|{{xesam:title}}|{{xesam:album}}|{{mpris:artUrl}}|{{mpris:length}}") })
              .split('|');
    // Fatal, since the parts are indexed below. The split relies on no value having a bar in it.
    ASSERT_EQ(metadata.size(), 5);
    EXPECT_EQ(metadata[0], QStringLiteral("'%1'").arg(kTrackPath)) << "printed as a path";
    EXPECT_EQ(metadata[1], kTrack.episodeName);
    EXPECT_EQ(metadata[2], kTrack.titleName);
    EXPECT_EQ(metadata[3], kTrack.picture.toString());
    // The protocol gives the length in microseconds, so thirty seconds arrive as about 30000000.
    EXPECT_NEAR(metadata[4].toDouble() / 1e6, kFilmSeconds, 0.3);

    // Play-pause both ways, as a media key does.
    playerctl({ QStringLiteral("play-pause") });
    ASSERT_TRUE(waitFor([&] { return player.paused(); }));
    EXPECT_EQ(playerctl({ QStringLiteral("status") }), "Paused");
    playerctl({ QStringLiteral("play-pause") });
    ASSERT_TRUE(waitFor([&] { return !player.paused(); }));
    EXPECT_EQ(playerctl({ QStringLiteral("status") }), "Playing");

    // Paused, the position is where the player is; it is set absolutely and moved relatively,
    // and each jump is announced.
    playerctl({ QStringLiteral("pause") });
    // A paused position stands still, so two readings taken one after the other can be compared
    // within 0.05 seconds.
    ASSERT_TRUE(waitFor([&] { return player.paused(); }));
    QSignalSpy seeked(&session, &MediaSession::seeked);
    playerctl({ QStringLiteral("position"), QStringLiteral("3") });
    ASSERT_TRUE(waitFor([&] { return seeked.count() == 1; }));
    EXPECT_NEAR(player.position(), 3, 0.25);
    EXPECT_NEAR(playerctlPosition(), player.position(), 0.05);
    // A trailing minus moves back by that many seconds: from 3 to 1.5.
    playerctl({ QStringLiteral("position"), QStringLiteral("1.5-") });
    ASSERT_TRUE(waitFor([&] { return seeked.count() == 2; }));
    EXPECT_NEAR(player.position(), 1.5, 0.25);
    EXPECT_NEAR(playerctlPosition(), player.position(), 0.05);
    EXPECT_TRUE(player.paused()) << "a seek leaves a paused player paused";

    // Volume and rate are the player's; stop leaves the player.
    playerctl({ QStringLiteral("volume"), QStringLiteral("0.4") });
    // The protocol's volume runs from 0 to 1 and the player's in percent, so 0.4 becomes 40.
    ASSERT_TRUE(waitFor([&] { return qAbs(player.volume() - 40) < 0.5; }));
    EXPECT_NEAR(playerctl({ QStringLiteral("volume") }).toDouble(), 0.4, 0.01);
    // Stop reaches the session as a request to close, which is all that is checked here.
    QSignalSpy close(&session, &MediaSession::closeRequested);
    playerctl({ QStringLiteral("stop") });
    EXPECT_TRUE(waitFor([&] { return close.count() == 1; }));
}

TEST_F(MprisServiceTest, OtherClientsHearEveryChangeAndJump)
{
    // playerctl --follow prints the status each time the service announces it.
    QProcess follower;
    follower.setProcessEnvironment(bus.environment());
    follower.start(QStringLiteral("playerctl"),
        { QStringLiteral("--player=tavlora"), QStringLiteral("--follow"), QStringLiteral("status") });
    ASSERT_TRUE(follower.waitForStarted(kWaitMs));
    QStringList heard;
    // Reads what has come since the last poll and adds it to everything heard before, so a status
    // printed between two calls is not lost. It checks that a status was heard, not in which
    // order.
    const auto hear = [&](const QString& status) {
        return waitFor([&] {
            heard += QString::fromUtf8(follower.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
            return heard.contains(status);
        });
    };
    EXPECT_TRUE(hear(QStringLiteral("Stopped")));
    ASSERT_NO_FATAL_FAILURE(playFilm());
    EXPECT_TRUE(hear(QStringLiteral("Playing")));
    // Set on the player directly, not over the bus, so the announcement has to start from the
    // player's own change.
    player.setPaused(true);
    EXPECT_TRUE(hear(QStringLiteral("Paused")));
    // With --follow playerctl does not end by itself.
    follower.kill();
    follower.waitForFinished();

    // A jump made in the window is announced with the place it landed.
    QDBusConnection other = bus.connect("listener");
    // It listens on a connection of its own, so the signal has to cross the bus as it would for
    // another program.
    SeekedListener listener;
    ASSERT_TRUE(other.connect(MprisService::kServiceName, MprisService::kObjectPath,
        QStringLiteral("org.mpris.MediaPlayer2.Player"), QStringLiteral("Seeked"), &listener, SLOT(seeked(qlonglong))));
    QTest::qWait(100); // the match rule reaches the bus
    player.seek(12);
    ASSERT_TRUE(waitFor([&] { return !listener.heard.isEmpty(); }));
    // The signal carries microseconds: a jump to 12 seconds is heard as about 12000000.
    EXPECT_NEAR(double(listener.heard.last()) / 1e6, 12, 0.25);
}

TEST_F(MprisServiceTest, DrivesTheReceiverDuringACastSession)
{
    // No local player is set in this test, so every state read below comes from the cast side.
    FakeCastReceiver receiver;
    ASSERT_NO_FATAL_FAILURE(openCastSession(receiver));
    session.setTrack(kTrack);
    CastMediaInformation media;
    media.contentId = QStringLiteral("http://127.0.0.1:8080/media/ep12.mp4");
    media.contentType = QStringLiteral("video/mp4");
    media.title = kTrack.episodeName;
    media.subtitle = kTrack.titleName;
    cast.loadMedia(media);
    ASSERT_TRUE(waitFor([&] { return cast.playerState() == QLatin1String("PLAYING"); }));

    EXPECT_EQ(playerctl({ QStringLiteral("status") }), "Playing");
    // The length is the one the receiver reports; the media information above does not give any.
    EXPECT_NEAR(playerctl({ QStringLiteral("metadata"), QStringLiteral("mpris:length") }).toDouble() / 1e6,
        receiver.mediaDuration, 0.5);
    playerctl({ QStringLiteral("play-pause") });
    ASSERT_TRUE(waitFor([&] { return cast.paused(); }));
    EXPECT_EQ(playerctl({ QStringLiteral("status") }), "Paused");
    QSignalSpy seeked(&session, &MediaSession::seeked);
    playerctl({ QStringLiteral("position"), QStringLiteral("600") });
    // Waits for the message to arrive at the receiver, which proves more than a change in the
    // sender's own state.
    ASSERT_TRUE(waitFor([&] { return !receiver.receivedOfType(QStringLiteral("SEEK")).isEmpty(); }));
    EXPECT_DOUBLE_EQ(
        receiver.receivedOfType(QStringLiteral("SEEK")).last().payload.value(QStringLiteral("currentTime")).toDouble(),
        600);
    // A jump from the cast controls is announced too.
    cast.seek(30);
    // Checked without a wait, so the session has to announce a cast jump before seek() returns.
    // The first signal is playerctl's jump to 600 and the second the one to 30. Both are in
    // seconds here, unlike on the bus.
    ASSERT_EQ(seeked.count(), 2);
    EXPECT_DOUBLE_EQ(seeked.at(0).at(0).toDouble(), 600);
    EXPECT_DOUBLE_EQ(seeked.at(1).at(0).toDouble(), 30);
    // During a cast session stop is sent on to the receiver.
    playerctl({ QStringLiteral("stop") });
    EXPECT_TRUE(waitFor([&] { return !receiver.receivedOfType(QStringLiteral("STOP")).isEmpty(); }));
}

TEST_F(MprisServiceTest, NextIsOfferedOnlyWhenThereIsOne)
{
    ASSERT_NO_FATAL_FAILURE(playFilm());
    QSignalSpy next(&session, &MediaSession::nextRequested);
    // The client reads CanGoNext and does not even ask.
    playerctl({ QStringLiteral("next") }, 1);
    // Needs no wait: playerctl has already given up with exit code 1.
    EXPECT_EQ(next.count(), 0);

    session.setNextAvailable(true);
    playerctl({ QStringLiteral("next") });
    EXPECT_TRUE(waitFor([&] { return next.count() == 1; }));
}

TEST_F(MprisServiceTest, TheSwitchGivesTheNameUpAndTakesItBack)
{
    // Asks the bus itself who is registered, so the check does not rest on what the service says
    // of its own name.
    QDBusConnectionInterface* names = client.interface();
    ASSERT_TRUE(names->isServiceRegistered(MprisService::kServiceName));
    service.setEnabled(false);
    EXPECT_TRUE(service.serviceName().isEmpty());
    EXPECT_FALSE(names->isServiceRegistered(MprisService::kServiceName));
    service.setEnabled(true);
    EXPECT_TRUE(names->isServiceRegistered(MprisService::kServiceName));

    // A second client of the same kind on the bus takes a name of its own.
    MprisService second { session, bus.connect("second") };
    // The first service still holds the plain name. The second appends ".instance" and a part of
    // its own, so only the beginning is compared.
    second.setEnabled(true);
    EXPECT_TRUE(second.serviceName().startsWith(MprisService::kServiceName + QStringLiteral(".instance")))
        << second.serviceName().toStdString();
}

} // namespace

#include "MprisServiceTest.moc"
