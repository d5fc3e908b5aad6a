/*
 * Plays the receiving end of a cast connection over TLS for one sender at a time. Incoming bytes
 * collect in a frame reader, and each decoded message is recorded, applied to the launch, volume
 * or media state, and answered with a status built from that state. A media message takes effect
 * only while an application is launched and when it is addressed to the transport id. No timer
 * moves the position: it is worked out when asked for, from a marked time and the clock started
 * with it.
 */
#include "FakeCastReceiver.h"

#include "TestCertificate.h"
#include "platform/cast/CastChannel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSslConfiguration>
#include <QSslSocket>

namespace {
const QString kType = QStringLiteral("type");
const QString kRequestId = QStringLiteral("requestId");
const QString kBroadcast = QStringLiteral("*");
} // namespace

FakeCastReceiver::FakeCastReceiver(QObject* parent)
    : QObject(parent)
{
    // QSslServer queues a socket only once its handshake is through, and this signal follows the
    // queueing, so accept() finds an encrypted socket waiting.
    connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, &FakeCastReceiver::accept);
}

FakeCastReceiver::~FakeCastReceiver()
{
    // Closes at once, dropping unsent data, while the members that the disconnected handler uses
    // still exist.
    if (m_client)
        m_client->abort();
}

bool FakeCastReceiver::listen(const QHostAddress& address, quint16 port)
{
    const TestCertificate made = TestCertificate::make(QStringLiteral("fake-receiver"));
    if (made.key.isNull() || made.certificate.isNull())
        return false;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(made.certificate);
    tls.setPrivateKey(made.key);
    // The sender is not asked for a certificate of its own.
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    // Has to come before listening, since each incoming socket takes its certificate and key from
    // here.
    m_server.setSslConfiguration(tls);
    return m_server.listen(address, port);
}

QString FakeCastReceiver::address() const
{
    return QStringLiteral("127.0.0.1:%1").arg(port());
}

QList<FakeCastReceiver::Received> FakeCastReceiver::receivedOfType(const QString& type) const
{
    QList<Received> matching;
    for (const Received& message : received)
        if (message.type() == type)
            matching.append(message);
    return matching;
}

void FakeCastReceiver::accept()
{
    // Drains the queue, as several connections may be waiting by the time this runs.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        auto* tls = qobject_cast<QSslSocket*>(socket);
        // One sender at a time, as the tests and the demo need.
        if (!tls || m_client) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_client = tls;
        // A fresh reader, so that half a frame left by the previous sender is not joined to this
        // one's first bytes.
        m_reader = {};
        connect(tls, &QSslSocket::readyRead, this, &FakeCastReceiver::onReadyRead);
        // m_client is cleared before clientGone goes out, so its listeners already see hasClient()
        // as false and a new sender can be taken.
        connect(tls, &QSslSocket::disconnected, this, [this, tls] {
            if (m_client == tls)
                m_client = nullptr;
            tls->deleteLater();
            emit clientGone();
        });
        // Bytes that came before readyRead was connected raised no signal here; without this read
        // they would lie there until more arrived.
        if (tls->bytesAvailable() > 0)
            onReadyRead();
    }
}

void FakeCastReceiver::onReadyRead()
{
    if (!m_client)
        return;
    m_reader.append(m_client->readAll());
    QByteArray body;
    // One read can bring several frames or part of one. Any result but a whole frame ends the loop
    // until the next read, and a body that does not decode is skipped.
    while (m_reader.next(&body) == castframe::Reader::Result::Frame) {
        if (const auto message = castframe::decode(body))
            handle(*message);
    }
}

void FakeCastReceiver::handle(const castframe::Message& message)
{
    // Text that is not a JSON object gives an empty payload, hence an empty type and request id 0;
    // it is still recorded.
    const QJsonObject payload = QJsonDocument::fromJson(message.text.toUtf8()).object();
    received.append({ message.nameSpace, message.sourceId, message.destinationId, payload });
    const QString type = payload.value(kType).toString();
    const int requestId = payload.value(kRequestId).toInt();
    const QString& ns = message.nameSpace;

    if (ns == CastChannel::kHeartbeatNamespace && type == QLatin1String("PING") && answerPings) {
        // The answer comes from whichever id was pinged, be it the platform or the application.
        sendJson(ns, message.destinationId, { { kType, QStringLiteral("PONG") } });
    } else if (ns == CastChannel::kReceiverNamespace) {
        if (type == QLatin1String("LAUNCH")) {
            if (failLaunch) {
                sendJson(ns, CastChannel::kPlatformId,
                    { { kType, QStringLiteral("LAUNCH_ERROR") }, { kRequestId, requestId } });
            } else {
                m_launched = true;
                m_appId = payload.value(QStringLiteral("appId")).toString();
                sendReceiverStatus(requestId);
            }
        } else if (type == QLatin1String("GET_STATUS")) {
            sendReceiverStatus(requestId);
        } else if (type == QLatin1String("SET_VOLUME")) {
            const QJsonObject volume = payload.value(QStringLiteral("volume")).toObject();
            // A part missing from the request keeps its present value: a level of 0.3 alone turns
            // 0.5 into 0.3 and leaves muted as it was.
            m_volume = volume.value(QStringLiteral("level")).toDouble(m_volume);
            m_muted = volume.value(QStringLiteral("muted")).toBool(m_muted);
            sendReceiverStatus(requestId);
        } else if (type == QLatin1String("STOP")) {
            m_launched = false;
            m_playerState = QStringLiteral("IDLE");
            m_idleReason = QStringLiteral("CANCELLED");
            sendReceiverStatus(requestId);
        }
    } else if (ns == CastChannel::kMediaNamespace && message.destinationId == transportId && m_launched) {
        if (type == QLatin1String("LOAD")) {
            if (failLoad) {
                sendJson(ns, transportId, { { kType, QStringLiteral("LOAD_FAILED") }, { kRequestId, requestId } });
                return;
            }
            // Each load gets a new id starting at 1, so 0 means that nothing was loaded yet.
            ++m_mediaSessionId;
            m_media = payload.value(QStringLiteral("media")).toObject();
            // Replaces a duration the sender may have given, so the status agrees with the limit
            // in currentTime().
            m_media.insert(QStringLiteral("duration"), mediaDuration);
            m_timeAtMark = payload.value(QStringLiteral("currentTime")).toDouble();
            m_playerState = payload.value(QStringLiteral("autoplay")).toBool(true) ? QStringLiteral("PLAYING")
                                                                                    : QStringLiteral("PAUSED");
            m_mark.start();
        } else if (type == QLatin1String("PLAY") || type == QLatin1String("PAUSE")) {
            // The position is read before the clock restarts and the state changes. Playing from
            // 100 for 5 seconds and then pausing marks 105; in another order those 5 seconds would
            // be lost.
            m_timeAtMark = currentTime();
            m_mark.start();
            m_playerState = type == QLatin1String("PLAY") ? QStringLiteral("PLAYING") : QStringLiteral("PAUSED");
        } else if (type == QLatin1String("SEEK")) {
            m_timeAtMark = payload.value(QStringLiteral("currentTime")).toDouble();
            m_mark.start();
        } else if (type == QLatin1String("STOP")) {
            m_playerState = QStringLiteral("IDLE");
            m_idleReason = QStringLiteral("CANCELLED");
        } else if (type != QLatin1String("GET_STATUS")) {
            // GET_STATUS does not come here: it changes nothing and goes on to the status reply
            // below.
            return;
        }
        sendJson(ns, transportId, mediaStatusPayload(requestId));
    }
    emit messageReceived();
}

double FakeCastReceiver::currentTime() const
{
    // Time is added only while playing. Marked at 1415 with 8 seconds gone, the sum 1423 is cut to
    // a duration of 1420; the state stays PLAYING there until a message or sendMediaStatus()
    // changes it.
    double at = m_timeAtMark;
    if (m_playerState == QLatin1String("PLAYING") && m_mark.isValid())
        at += static_cast<double>(m_mark.elapsed()) / 1000.0;
    // A duration of 0 is an unknown one (a live stream): the time runs on.
    return mediaDuration > 0 ? qMin(at, mediaDuration) : at;
}

void FakeCastReceiver::sendReceiverStatus(int requestId)
{
    // Stays an empty array when nothing is launched, which is how the sender learns that the
    // application is gone.
    QJsonArray applications;
    if (m_launched)
        applications.append(QJsonObject { { QStringLiteral("appId"), m_appId },
            { QStringLiteral("displayName"), QStringLiteral("Fake receiver") },
            { QStringLiteral("sessionId"), appSessionId }, { QStringLiteral("transportId"), transportId },
            { QStringLiteral("namespaces"),
                QJsonArray { QJsonObject { { QStringLiteral("name"), CastChannel::kMediaNamespace } } } } });
    const QJsonObject status { { QStringLiteral("applications"), applications },
        { QStringLiteral("volume"),
            QJsonObject { { QStringLiteral("level"), m_volume }, { QStringLiteral("muted"), m_muted } } } };
    sendJson(CastChannel::kReceiverNamespace, CastChannel::kPlatformId,
        { { kType, QStringLiteral("RECEIVER_STATUS") }, { kRequestId, requestId }, { QStringLiteral("status"), status } });
}

QJsonObject FakeCastReceiver::mediaStatusPayload(int requestId) const
{
    QJsonArray statuses;
    // Before the first load the status list is empty.
    if (m_mediaSessionId > 0) {
        QJsonObject status { { QStringLiteral("mediaSessionId"), m_mediaSessionId },
            { QStringLiteral("playerState"), m_playerState }, { QStringLiteral("currentTime"), currentTime() },
            { QStringLiteral("media"), m_media } };
        if (m_playerState == QLatin1String("IDLE"))
            status.insert(QStringLiteral("idleReason"), m_idleReason);
        statuses.append(status);
    }
    return { { kType, QStringLiteral("MEDIA_STATUS") }, { kRequestId, requestId }, { QStringLiteral("status"), statuses } };
}

void FakeCastReceiver::sendMediaStatus(const QString& playerState, double currentTime, const QString& idleReason)
{
    // A status scripted without a load still needs a session, or the list would go out empty.
    if (m_mediaSessionId == 0)
        ++m_mediaSessionId;
    m_playerState = playerState;
    m_idleReason = idleReason;
    m_timeAtMark = currentTime;
    m_mark.start();
    // Request id 0, as this answers no request.
    sendJson(CastChannel::kMediaNamespace, transportId, mediaStatusPayload(0));
}

void FakeCastReceiver::sendPayload(const QString& nameSpace, const QString& source, const QString& text)
{
    castframe::Message message;
    message.sourceId = source;
    message.destinationId = kBroadcast;
    message.nameSpace = nameSpace;
    message.text = text;
    // A message that cannot be encoded is not sent.
    if (const auto frame = castframe::encode(message))
        sendRaw(*frame);
}

void FakeCastReceiver::sendJson(const QString& nameSpace, const QString& source, const QJsonObject& payload)
{
    sendPayload(nameSpace, source, QString::fromUtf8(QJsonDocument(payload).toJson(QJsonDocument::Compact)));
}

// Skips the framing, so a test can send broken or partial frames; without a sender the bytes are
// dropped.
void FakeCastReceiver::sendRaw(const QByteArray& bytes)
{
    if (m_client)
        m_client->write(bytes);
}

void FakeCastReceiver::closeClient()
{
    // Unlike abort(), this lets data already written go out first.
    if (m_client)
        m_client->disconnectFromHost();
}
