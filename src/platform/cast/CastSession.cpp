/*
 * Drives one Cast receiver through connecting, launching and playing as a small state machine.
 * start() opens the channel, its opened signal sends LAUNCH, and the receiver status that names
 * our application brings the session to Ready; from then on media messages pass both ways over the
 * application's transport id. Outgoing requests take their ids from one counter, and incoming
 * messages are sorted by namespace in onMessage(). The last media status and the moment it came
 * are kept, so position() can move on without asking the receiver. stop() and fail() both lead to
 * Ended, which no method here leaves.
 */
#include "platform/cast/CastSession.h"

#include "core/LogCategories.h"

#include <QJsonArray>

namespace {
const QString kMessageType = QStringLiteral("type");
const QString kRequestId = QStringLiteral("requestId");

QString streamTypeName(CastMediaInformation::StreamType type)
{
    switch (type) {
    case CastMediaInformation::StreamType::None:
        return QStringLiteral("NONE");
    case CastMediaInformation::StreamType::Buffered:
        return QStringLiteral("BUFFERED");
    case CastMediaInformation::StreamType::Live:
        return QStringLiteral("LIVE");
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new stream type is not handled.
    return QStringLiteral("BUFFERED");
}

CastSession::Fault faultOf(CastChannel::Fault fault)
{
    switch (fault) {
    case CastChannel::Fault::ConnectFailed:
        return CastSession::Fault::ConnectFailed;
    case CastChannel::Fault::Closed:
        return CastSession::Fault::Closed;
    case CastChannel::Fault::Silent:
        return CastSession::Fault::Silent;
    // Three different ways of receiving something unusable become one fault, as the session reacts
    // to them alike.
    case CastChannel::Fault::FrameTooLarge:
    case CastChannel::Fault::InvalidMessage:
    case CastChannel::Fault::NotAnObject:
        return CastSession::Fault::InvalidMessage;
    }
    return CastSession::Fault::Closed;
}
} // namespace

CastSession::CastSession(CastChannel::Timing timing, QObject* parent)
    : QObject(parent)
    , m_channel(timing)
{
    // The launch limit starts here and not in start(), so the time spent connecting does not count
    // against the launch.
    connect(&m_channel, &CastChannel::opened, this, [this] {
        m_state = State::Launching;
        m_launchLimit.start();
        sendReceiver({ { kMessageType, QStringLiteral("LAUNCH") }, { QStringLiteral("appId"), m_appId } });
    });
    connect(&m_channel, &CastChannel::message, this, &CastSession::onMessage);
    connect(&m_channel, &CastChannel::failed, this, [this](CastChannel::Fault fault) { fail(faultOf(fault)); });
    // Launching the application may take the receiver a while, but not forever.
    m_launchLimit.setInterval(timing.connectMs * 3);
    // Single shot: one launch attempt gives at most one timeout. With a connectMs of 5000 the
    // receiver has 15 seconds to name the application.
    m_launchLimit.setSingleShot(true);
    connect(&m_launchLimit, &QTimer::timeout, this, [this] { fail(Fault::LaunchFailed); });
}

CastSession::~CastSession() = default;

void CastSession::start(const QString& host, quint16 port, const QString& appId)
{
    // Stored before the channel opens, because the opened handler puts it into the LAUNCH request
    // and onReceiverStatus() looks for it in the list of applications.
    m_appId = appId;
    m_channel.open(host, port);
}

QJsonObject CastSession::mediaInformation(const CastMediaInformation& media)
{
    QJsonArray images;
    // Without an image the metadata still carries an `images` key, with an empty array.
    if (!media.image.isEmpty())
        images.append(QJsonObject { { QStringLiteral("url"), media.image.toString() },
            { QStringLiteral("width"), media.imageWidth }, { QStringLiteral("height"), media.imageHeight } });
    const QJsonObject metadata { { QStringLiteral("metadataType"), static_cast<int>(media.metadataType) },
        { QStringLiteral("title"), media.title }, { QStringLiteral("subtitle"), media.subtitle },
        { QStringLiteral("images"), images } };
    return { { QStringLiteral("contentId"), media.contentId },
        { QStringLiteral("streamType"), streamTypeName(media.streamType) },
        { QStringLiteral("contentType"), media.contentType }, { QStringLiteral("metadata"), metadata },
        { QStringLiteral("duration"), media.streamDuration } };
}

void CastSession::load(const CastMediaInformation& media)
{
    // `sessionId` here is the application's session, not the media session that the player
    // commands name. sendMedia() drops the request unless the state is Ready, and the result is
    // not passed on to the caller.
    sendMedia({ { kMessageType, QStringLiteral("LOAD") }, { QStringLiteral("sessionId"), m_appSessionId },
        { QStringLiteral("media"), mediaInformation(media) }, { QStringLiteral("autoplay"), true },
        { QStringLiteral("currentTime"), 0 } });
}

void CastSession::play()
{
    sendPlayerCommand(QStringLiteral("PLAY"));
}

void CastSession::pause()
{
    sendPlayerCommand(QStringLiteral("PAUSE"));
}

void CastSession::seek(double seconds)
{
    // A position before the start is raised to 0, so a jump back of 10 seconds from second 4 asks
    // for 0 and not for -6.
    sendPlayerCommand(QStringLiteral("SEEK"), { { QStringLiteral("currentTime"), qMax(0.0, seconds) } });
}

void CastSession::stopMedia()
{
    sendPlayerCommand(QStringLiteral("STOP"));
}

void CastSession::setVolume(double level)
{
    // The level is held within 0 and 1: 1.3 is sent as 1. The mute flag is left out of the
    // request, just as setMuted() leaves out the level.
    sendReceiver({ { kMessageType, QStringLiteral("SET_VOLUME") },
        { QStringLiteral("volume"), QJsonObject { { QStringLiteral("level"), qBound(0.0, level, 1.0) } } } });
}

void CastSession::setMuted(bool muted)
{
    sendReceiver({ { kMessageType, QStringLiteral("SET_VOLUME") },
        { QStringLiteral("volume"), QJsonObject { { QStringLiteral("muted"), muted } } } });
}

void CastSession::stop()
{
    if (m_state == State::Ended)
        return;
    // The STOP request needs the session id, which is known from Ready on, and has to go out
    // before the channel is closed. A session that is still connecting or launching just closes.
    if (m_state == State::Ready)
        sendReceiver({ { kMessageType, QStringLiteral("STOP") }, { QStringLiteral("sessionId"), m_appSessionId } });
    // Set before closing, so that a fault the channel might still report finds the session ended
    // and fail() returns without a signal.
    m_state = State::Ended;
    m_launchLimit.stop();
    m_channel.close();
}

double CastSession::position() const
{
    // The receiver's time is a snapshot. If it said 40 seconds while playing and 2500 ms have
    // passed since, the result is 42.5; when paused or buffering it stays 40.
    double at = m_media.currentTime;
    if (m_media.playerState == QLatin1String("PLAYING") && m_statusAge.isValid())
        at += static_cast<double>(m_statusAge.elapsed()) / 1000.0;
    // The estimate must not run past the end: 42.5 with a duration of 42 gives 42. A duration of 0
    // means unknown and sets no limit.
    return m_media.duration > 0 ? qMin(at, m_media.duration) : at;
}

bool CastSession::sendReceiver(QJsonObject payload)
{
    // The payload is a copy owned by this call, so the id can be added without touching the
    // caller's object. sendMedia() draws from the same counter, so an id is not shared between the
    // two kinds of request.
    payload.insert(kRequestId, m_nextRequestId++);
    return m_channel.send(CastChannel::kReceiverNamespace, CastChannel::kPlatformId, payload);
}

bool CastSession::sendMedia(QJsonObject payload)
{
    // Until Ready there is no transport id to address. Returning here also leaves the request
    // counter as it was.
    if (m_state != State::Ready)
        return false;
    payload.insert(kRequestId, m_nextRequestId++);
    return m_channel.send(CastChannel::kMediaNamespace, m_transportId, payload);
}

bool CastSession::sendPlayerCommand(const QString& type, QJsonObject extra)
{
    // -1 means that no media is loaded, so there is no media session a player command could name.
    if (m_media.mediaSessionId < 0)
        return false;
    extra.insert(kMessageType, type);
    extra.insert(QStringLiteral("mediaSessionId"), m_media.mediaSessionId);
    return sendMedia(extra);
}

void CastSession::onMessage(const QString& nameSpace, const QString& source, const QJsonObject& payload)
{
    const QString type = payload.value(kMessageType).toString();
    // Messages of the receiver itself are handled in this branch and do not reach the transport
    // check below, since they have to be heard while the application is still launching.
    if (nameSpace == CastChannel::kReceiverNamespace) {
        if (type == QLatin1String("RECEIVER_STATUS"))
            onReceiverStatus(payload.value(QStringLiteral("status")).toObject());
        else if (type == QLatin1String("LAUNCH_ERROR") && m_state == State::Launching)
            fail(Fault::LaunchFailed);
        return;
    }
    // From here on a message counts only when it comes from the application we are connected to. A
    // CLOSE from another source therefore does not end the session.
    if (m_state != State::Ready || source != m_transportId)
        return;
    if (nameSpace == CastChannel::kConnectionNamespace && type == QLatin1String("CLOSE")) {
        fail(Fault::AppStopped);
        return;
    }
    if (nameSpace != CastChannel::kMediaNamespace)
        return;
    if (type == QLatin1String("MEDIA_STATUS"))
        onMediaStatus(payload);
    else if (type == QLatin1String("LOAD_FAILED"))
        fail(Fault::LoadFailed);
    else
        qCDebug(lcCast) << "media message ignored:" << type;
}

void CastSession::onReceiverStatus(const QJsonObject& status)
{
    const QJsonObject volume = status.value(QStringLiteral("volume")).toObject();
    if (volume.contains(QStringLiteral("level")) || volume.contains(QStringLiteral("muted"))) {
        // A status may carry just one of the two values; the current one is the fallback. With the
        // volume at 0.4, a status holding only `muted` leaves it at 0.4.
        m_volume = qBound(0.0, volume.value(QStringLiteral("level")).toDouble(m_volume), 1.0);
        m_muted = volume.value(QStringLiteral("muted")).toBool(m_muted);
        emit volumeChanged();
    }

    // Stays empty when no application in the list has our id. The session id read from it is then
    // empty too, which the last check below takes as the application being gone.
    QJsonObject ours;
    for (const QJsonValue& value : status.value(QStringLiteral("applications")).toArray()) {
        const QJsonObject application = value.toObject();
        if (application.value(QStringLiteral("appId")).toString() == m_appId) {
            ours = application;
            break;
        }
    }
    const QString sessionId = ours.value(QStringLiteral("sessionId")).toString();
    const QString transportId = ours.value(QStringLiteral("transportId")).toString();
    if (m_state == State::Launching) {
        // Statuses from before the launch finished do not name the application yet.
        if (sessionId.isEmpty() || transportId.isEmpty())
            return;
        // The order matters: the transport id is stored before it is used, and the state becomes
        // Ready before GET_STATUS, which sendMedia() would otherwise refuse. ready() comes last,
        // so that its handlers can call load() at once.
        m_launchLimit.stop();
        m_appSessionId = sessionId;
        m_transportId = transportId;
        m_channel.connectTo(m_transportId);
        m_state = State::Ready;
        sendMedia({ { kMessageType, QStringLiteral("GET_STATUS") } });
        emit ready();
        return;
    }
    // Another sender (or the remote) replaced or ended our application.
    if (m_state == State::Ready && sessionId != m_appSessionId)
        fail(Fault::AppStopped);
}

void CastSession::onMediaStatus(const QJsonObject& payload)
{
    const QJsonArray statuses = payload.value(QStringLiteral("status")).toArray();
    // Starts from the defaults, so an empty status list resets everything: the media session id
    // returns to -1 and player commands are refused until media is reported again.
    MediaStatus next;
    if (!statuses.isEmpty()) {
        const QJsonObject status = statuses.first().toObject();
        next.mediaSessionId = status.value(QStringLiteral("mediaSessionId")).toInteger(-1);
        next.playerState = status.value(QStringLiteral("playerState")).toString();
        next.idleReason = status.value(QStringLiteral("idleReason")).toString();
        next.currentTime = qMax(0.0, status.value(QStringLiteral("currentTime")).toDouble());
        // The media part is often left out once it was sent: the duration stays what it was.
        const QJsonValue duration = status.value(QStringLiteral("media")).toObject().value(QStringLiteral("duration"));
        // The old duration is kept only for the same media session. After 180 seconds for session
        // 7, a status for 7 without a duration keeps 180, while one for session 8 starts at 0.
        next.duration = duration.isDouble() ? qMax(0.0, duration.toDouble())
            : (next.mediaSessionId == m_media.mediaSessionId ? m_media.duration : 0);
    }
    // Replaced only now, because the duration above still needed the previous status. The clock
    // restarts with it, as position() adds the elapsed time to this currentTime.
    m_media = next;
    m_statusAge.start();
    emit mediaStatusChanged();
}

void CastSession::fail(Fault fault)
{
    // Makes the first fault the one that is reported. The state changes before the channel closes,
    // so a fault raised by closing stops here as well, and listeners hear of the failure once
    // everything is shut down.
    if (m_state == State::Ended)
        return;
    qCDebug(lcCast) << "session ended" << fault;
    m_state = State::Ended;
    m_launchLimit.stop();
    m_channel.close();
    emit failed(fault);
}
