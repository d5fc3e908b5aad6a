/*
 * Carries JSON messages over one TLS connection to a receiver and watches that it stays alive.
 * open() starts the socket and the connect limit; onEncrypted() marks the channel open, connects
 * to the platform and starts the ping and silence timers. Incoming bytes then go from
 * onReadyRead() through the frame reader and decode() to handle(), which answers heartbeats and
 * emits the rest as message(). Each way to end passes through shutDown(), which sets m_done for
 * good, so a channel cannot be opened again.
 */
#include "platform/cast/CastChannel.h"

#include "core/LogCategories.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSslConfiguration>
#include <QSslSocket>

const QString CastChannel::kConnectionNamespace = QStringLiteral("urn:x-cast:com.google.cast.tp.connection");
const QString CastChannel::kHeartbeatNamespace = QStringLiteral("urn:x-cast:com.google.cast.tp.heartbeat");
const QString CastChannel::kReceiverNamespace = QStringLiteral("urn:x-cast:com.google.cast.receiver");
const QString CastChannel::kMediaNamespace = QStringLiteral("urn:x-cast:com.google.cast.media");
const QString CastChannel::kPlatformId = QStringLiteral("receiver-0");
const QString CastChannel::kSenderId = QStringLiteral("sender-0");

namespace {
const QString kBroadcast = QStringLiteral("*");
const QString kType = QStringLiteral("type");
} // namespace

CastChannel::CastChannel(Timing timing, QObject* parent)
    : QObject(parent)
    , m_timing(timing)
{
    // The ping interval has to be shorter than the silence limit, or a quiet but healthy receiver
    // would be given up. With the default timing, pings leave 5 and 10 seconds after opening, and
    // an answer to either restarts the 15 second limit.
    m_ping.setInterval(m_timing.pingMs);
    connect(&m_ping, &QTimer::timeout, this,
        [this] { send(kHeartbeatNamespace, kPlatformId, { { kType, QStringLiteral("PING") } }); });
    m_silence.setInterval(m_timing.silenceMs);
    m_silence.setSingleShot(true);
    connect(&m_silence, &QTimer::timeout, this, [this] { fail(Fault::Silent); });
    // Covers the whole way to an encrypted connection, the TCP connect as well as the TLS
    // handshake.
    m_connectLimit.setInterval(m_timing.connectMs);
    m_connectLimit.setSingleShot(true);
    connect(&m_connectLimit, &QTimer::timeout, this, [this] { fail(Fault::ConnectFailed); });
}

CastChannel::~CastChannel()
{
    // Unlike close(), this sends no CLOSE messages; unlike fail(), it emits nothing.
    shutDown();
}

void CastChannel::open(const QString& host, quint16 port)
{
    // A second call, or one after the channel has ended, is ignored without a signal.
    if (m_socket || m_done)
        return;
    m_socket = new QSslSocket(this);
    QSslConfiguration tls = m_socket->sslConfiguration();
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    // The certificate is asked for and checked; the errors a receiver's certificate always
    // has are let through by onSslErrors, the others end the handshake.
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    m_socket->setSslConfiguration(tls);
    connect(m_socket, &QSslSocket::encrypted, this, &CastChannel::onEncrypted);
    connect(m_socket, &QSslSocket::readyRead, this, &CastChannel::onReadyRead);
    connect(m_socket, &QSslSocket::sslErrors, this, &CastChannel::onSslErrors);
    // One loss can raise both this signal and errorOccurred; fail() reports only the first. m_open
    // tells a connection that was lost from one that never came about.
    connect(m_socket, &QSslSocket::disconnected, this, [this] { fail(m_open ? Fault::Closed : Fault::ConnectFailed); });
    connect(m_socket, &QSslSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        qCDebug(lcCast) << "socket error" << error;
        fail(m_open ? Fault::Closed : Fault::ConnectFailed);
    });
    m_connectLimit.start();
    m_socket->connectToHostEncrypted(host, port);
}

// One error outside the list refuses the whole set: a self-signed certificate with a host name
// mismatch passes, but the same two together with CertificateRevoked return false. An empty list
// passes.
bool CastChannel::acceptableErrors(const QList<QSslError>& errors)
{
    // Who signed the certificate, which name it is for and when it is valid say nothing here:
    // a receiver's certificate is its own, for no host name we know. Anything else (a bad
    // signature, no certificate at all, a certificate not meant for a server...) is refused.
    for (const QSslError& error : errors) {
        switch (error.error()) {
        case QSslError::SelfSignedCertificate:
        case QSslError::SelfSignedCertificateInChain:
        case QSslError::UnableToGetLocalIssuerCertificate:
        case QSslError::UnableToGetIssuerCertificate:
        case QSslError::UnableToVerifyFirstCertificate:
        case QSslError::CertificateUntrusted:
        case QSslError::HostNameMismatch:
        case QSslError::CertificateNotYetValid:
        case QSslError::CertificateExpired:
            continue;
        default:
            return false;
        }
    }
    return true;
}

void CastChannel::onSslErrors(const QList<QSslError>& errors)
{
    if (acceptableErrors(errors)) {
        // This must happen while the signal is being handled, or Qt ends the handshake. Passing
        // the list lets through just these errors and no others.
        m_socket->ignoreSslErrors(errors);
        return;
    }
    // Without ignoreSslErrors() Qt drops the connection, and the socket's own signals then lead to
    // fail() with ConnectFailed.
    qCDebug(lcCast) << "certificate refused" << errors;
}

void CastChannel::onEncrypted()
{
    if (m_socket->peerCertificate().isNull()) {
        fail(Fault::ConnectFailed);
        return;
    }
    m_connectLimit.stop();
    // Set before connectTo(), because send() refuses everything while the channel is not open.
    m_open = true;
    connectTo(kPlatformId);
    m_ping.start();
    m_silence.start();
    // Emitted last, so that a slot can send at once: the platform's CONNECT is already written
    // ahead of it.
    emit opened();
}

void CastChannel::connectTo(const QString& destination)
{
    // Only destinations whose CONNECT was accepted are remembered, since close() sends a CLOSE to
    // each of them.
    if (send(kConnectionNamespace, destination, { { kType, QStringLiteral("CONNECT") } }))
        m_connected.insert(destination);
}

bool CastChannel::send(const QString& nameSpace, const QString& destination, const QJsonObject& payload)
{
    if (!m_open || !m_socket)
        return false;
    castframe::Message message;
    message.sourceId = kSenderId;
    message.destinationId = destination;
    message.nameSpace = nameSpace;
    message.text = QString::fromUtf8(QJsonDocument(payload).toJson(QJsonDocument::Compact));
    const std::optional<QByteArray> frame = castframe::encode(message);
    if (!frame)
        return false;
    m_socket->write(*frame);
    // True means that the frame was handed to the socket, not that the receiver has got it.
    return true;
}

void CastChannel::onReadyRead()
{
    if (!m_socket)
        return;
    m_reader.append(m_socket->readAll());
    QByteArray body;
    // One read may bring several frames or only part of one. With one and a half frames buffered,
    // the first is handled and the next round returns with NeedMore, keeping the half for the next
    // read.
    for (;;) {
        switch (m_reader.next(&body)) {
        case castframe::Reader::Result::NeedMore:
            return;
        case castframe::Reader::Result::TooLarge:
            fail(Fault::FrameTooLarge);
            return;
        case castframe::Reader::Result::Frame:
            break;
        }
        const std::optional<castframe::Message> message = castframe::decode(body);
        if (!message) {
            fail(Fault::InvalidMessage);
            return;
        }
        handle(*message);
        // A slot of message() may have closed the channel, or handle() may have failed it; frames
        // still in the buffer are then dropped.
        if (m_done)
            return;
    }
}

void CastChannel::handle(const castframe::Message& message)
{
    // Anything heard counts as a sign of life.
    m_silence.start();
    // Messages for other senders are dropped, though they have already restarted the silence
    // limit.
    if (message.destinationId != kSenderId && message.destinationId != kBroadcast)
        return;
    // No namespace we speak carries binary payloads.
    if (message.binary)
        return;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(message.text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        fail(Fault::NotAnObject);
        return;
    }
    const QJsonObject payload = document.object();
    const QString type = payload.value(kType).toString();
    // Heartbeats stay inside the channel. A PONG needs no handling, as its arrival has already
    // restarted the silence timer.
    if (message.nameSpace == kHeartbeatNamespace) {
        if (type == QLatin1String("PING"))
            send(kHeartbeatNamespace, message.sourceId, { { kType, QStringLiteral("PONG") } });
        return;
    }
    if (message.nameSpace == kConnectionNamespace && type == QLatin1String("CLOSE")) {
        // The receiver ended a virtual connection: to the platform, that is the whole channel.
        m_connected.remove(message.sourceId);
        if (message.sourceId == kPlatformId)
            fail(Fault::Closed);
        else
            emit this->message(message.nameSpace, message.sourceId, payload);
        return;
    }
    // The parameter hides the signal of the same name, hence the this->.
    emit this->message(message.nameSpace, message.sourceId, payload);
}

void CastChannel::close()
{
    if (m_done)
        return;
    for (const QString& destination : std::as_const(m_connected))
        send(kConnectionNamespace, destination, { { kType, QStringLiteral("CLOSE") } });
    // Pushes out what the socket takes without blocking; shutDown() leaves the socket alive for
    // the rest.
    if (m_socket)
        m_socket->flush();
    shutDown();
}

void CastChannel::fail(Fault fault)
{
    if (m_done)
        return;
    qCDebug(lcCast) << "channel failed" << fault;
    // Comes before the signal, so that a slot of failed() finds the channel closed and a further
    // fault is not reported.
    shutDown();
    emit failed(fault);
}

void CastChannel::shutDown()
{
    // May run twice, as when the destructor follows close(); the second time m_socket is null and
    // only the flags and timers are reset.
    m_done = true;
    m_open = false;
    m_ping.stop();
    m_silence.stop();
    m_connectLimit.stop();
    m_connected.clear();
    if (QSslSocket* socket = m_socket) {
        m_socket = nullptr;
        // From here on the socket's signals no longer reach the channel, so this deliberate
        // disconnect is not taken for a fault.
        socket->disconnect(this);
        // Outlives the channel until what is still queued (the closing messages) is out, or
        // for a moment at most; held by the application meanwhile, so that a quit within that
        // moment still frees it.
        socket->setParent(QCoreApplication::instance());
        // Connected before disconnectFromHost(), which may emit disconnected at once when nothing
        // is left to send.
        connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(2000, socket, &QObject::deleteLater);
        socket->disconnectFromHost();
    }
}
