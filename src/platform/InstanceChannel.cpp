/*
 * Passes a later start's request to the client already running for the same data folder, as one
 * line of JSON over a local socket. The later start calls the blocking handOver(), while the
 * running client goes through listen(), accept() and readFrom() on its event loop and ends by
 * emitting received(). Both ends must use the same path, which socketPathFor() derives from the
 * folder. The confirmation is sent before received() is emitted, so Delivered means the request
 * was taken, not that it was carried out.
 */
#include "platform/InstanceChannel.h"

#include "core/LogCategories.h"

#include <QCryptographicHash>
#include <QDir>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QTimer>

#ifdef Q_OS_LINUX
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {
const QByteArray kConfirmation = QByteArrayLiteral("ok\n");

// The peer runs as this user. Where the platform cannot tell, the socket's permissions decide.
bool peerIsThisUser(const QLocalSocket& socket)
{
#ifdef Q_OS_LINUX
    ucred credentials {};
    socklen_t length = sizeof credentials;
    // The kernel supplies the credentials the peer had when it connected, so nothing the peer
    // sends plays a part. A failed lookup counts as another user.
    if (getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == getuid();
#else
    Q_UNUSED(socket);
    return true;
#endif
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}
} // namespace

InstanceChannel::InstanceChannel(QString socketPath, QObject* parent)
    : QObject(parent)
    , m_socketPath(std::move(socketPath))
{
}

InstanceChannel::~InstanceChannel()
{
    if (m_server)
        m_server->close(); // removes the socket file
}

QString InstanceChannel::socketPathFor(const QString& dataDir)
{
    // Qt gives $XDG_RUNTIME_DIR, or makes a private replacement when it is not set.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const QByteArray folder = QDir(dataDir).absolutePath().toUtf8();
    // Sixteen hex digits are the first 8 bytes of the hash. The name keeps the same length however
    // long the folder's path is, which matters because Unix socket paths have a small length
    // limit.
    const QString tag
        = QString::fromLatin1(QCryptographicHash::hash(folder, QCryptographicHash::Sha256).toHex().left(16));
    return QDir(runtime).filePath(QStringLiteral("tavlora-%1.socket").arg(tag));
}

InstanceChannel::HandOver InstanceChannel::handOver(
    const QString& socketPath, const QJsonObject& message, QString* error, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    // Every failure to connect, a timeout included, counts as nobody running, and `error` stays
    // untouched.
    if (!socket.waitForConnected(timeoutMs))
        return HandOver::NoInstance;
    // Compact JSON escapes line breaks inside strings, so the newline added here is the only one
    // and marks the end of the message for readFrom().
    socket.write(QJsonDocument(message).toJson(QJsonDocument::Compact) + '\n');
    if (!socket.waitForBytesWritten(timeoutMs)) {
        setError(error,
            QStringLiteral("the running client did not take the request: %1").arg(socket.errorString()));
        return HandOver::Failed;
    }
    QByteArray answer;
    // The three bytes may arrive in pieces, such as "o" and then "k\n". The timeout applies to
    // each wait, not to the whole answer.
    while (answer.size() < kConfirmation.size() && socket.waitForReadyRead(timeoutMs))
        answer += socket.readAll();
    if (!answer.startsWith(kConfirmation)) {
        setError(error, QStringLiteral("the running client did not confirm the request"));
        return HandOver::Failed;
    }
    return HandOver::Delivered;
}

bool InstanceChannel::isRunning(const QString& socketPath)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    return socket.waitForConnected(2000);
}

bool InstanceChannel::listen(QString* error)
{
    if (m_server)
        return true;
    // Two starts at the same moment: one looks and listens while the other waits.
    QLockFile lock(m_socketPath + QStringLiteral(".lock"));
    // Held until this method returns, so the probe, the removal and the new listener form one step
    // for other starts.
    if (!lock.tryLock(5000)) {
        setError(error, QStringLiteral("cannot lock %1").arg(lock.fileName()));
        return false;
    }
    // Must come before removeServer(), which would take the socket file away from a client that
    // still listens.
    if (isRunning(m_socketPath)) {
        setError(error, QStringLiteral("another client listens at %1").arg(m_socketPath));
        return false;
    }
    // Nobody answers: what is left is a socket of a client that ended without removing it.
    QLocalServer::removeServer(m_socketPath);
    auto* server = new QLocalServer(this);
    // Takes effect only when set before listen(), which creates the socket.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(m_socketPath)) {
        setError(error, QStringLiteral("cannot listen at %1: %2").arg(m_socketPath, server->errorString()));
        delete server;
        return false;
    }
    // Set only once listening has succeeded, so a non-null m_server means this object is
    // listening, and a failed call can be repeated.
    m_server = server;
    connect(m_server, &QLocalServer::newConnection, this, &InstanceChannel::accept);
    return true;
}

void InstanceChannel::accept()
{
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        // Connected before the peer check, so that a refused socket is deleted too.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsThisUser(*socket)) {
            qCWarning(lcApp) << "A connection from another user was refused";
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        // A start sends its line at once; a connection that says nothing is not kept.
        QTimer::singleShot(kIdleMs, socket, &QLocalSocket::abort);
        // Data that came in before readyRead was connected might raise no further signal.
        if (socket->bytesAvailable() > 0)
            readFrom(socket);
    }
}

void InstanceChannel::readFrom(QLocalSocket* socket)
{
    if (!socket->canReadLine()) {
        // Without a newline the bytes stay buffered for the next readyRead, but only up to the
        // limit.
        if (socket->bytesAvailable() > kMaxMessageBytes) {
            qCWarning(lcApp) << "A start's request was too long and was dropped";
            socket->abort();
        }
        return;
    }
    // A longer line that arrived whole is cut here, loses its closing brace and fails the parse
    // below.
    const QByteArray line = socket->readLine(kMaxMessageBytes + 1);
    const QJsonDocument document = QJsonDocument::fromJson(line);
    if (!document.isObject()) {
        qCWarning(lcApp) << "A start's request was not JSON and was dropped";
        socket->abort();
        return;
    }
    socket->write(kConfirmation);
    socket->flush();
    socket->disconnectFromServer();
    emit received(document.object());
}
