#pragma once

#include "platform/cast/CastFrame.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSslError>
#include <QString>
#include <QTimer>

class QSslSocket;

// One TLS connection to a receiver and the virtual connections over it: messages are JSON
// objects in a namespace, addressed to the receiver itself or to an application running on it.
// The channel keeps itself alive (a ping every few seconds, answering the receiver's pings) and
// gives up on a receiver that stays silent.
//
// Receivers present certificates no authority signs, so the peer's identity is not verified:
// the connection is encrypted, needs TLS 1.2 or later and a certificate from the peer (see
// acceptableErrors for the only errors let through). It protects against listeners, not
// against somebody who answers in the receiver's place on the local network.
class CastChannel final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CastChannel)

public:
    enum class Fault {
        ConnectFailed, // no TLS connection came about
        Closed, // the receiver (or the network) closed the connection
        Silent, // nothing heard for the silence limit
        FrameTooLarge,
        InvalidMessage, // a frame that is not a message
        NotAnObject, // a string payload that is not a JSON object
    };
    Q_ENUM(Fault)

    struct Timing {
        int pingMs = 5000;
        int silenceMs = 15000;
        int connectMs = 10000;
    };

    static const QString kConnectionNamespace;
    static const QString kHeartbeatNamespace;
    static const QString kReceiverNamespace;
    static const QString kMediaNamespace;
    // The receiver platform's own end point, and ours.
    static const QString kPlatformId;
    static const QString kSenderId;

    explicit CastChannel(Timing timing, QObject* parent = nullptr);
    ~CastChannel() override;

    // Connects to host:port; opened() or failed() follows. A channel is opened once.
    void open(const QString& host, quint16 port);
    [[nodiscard]] bool isOpen() const { return m_open; }

    // Opens the virtual connection to `destination` (the platform is connected on opening).
    void connectTo(const QString& destination);
    // Sends one message; false when the channel is not open or the message is too large.
    bool send(const QString& nameSpace, const QString& destination, const QJsonObject& payload);
    // Closes every virtual connection and the connection itself; no fault is reported.
    void close();

    // The certificate errors that a receiver's certificate is allowed to have.
    [[nodiscard]] static bool acceptableErrors(const QList<QSslError>& errors);

signals:
    void opened();
    // A message for us (or for every sender) with its payload.
    void message(const QString& nameSpace, const QString& source, const QJsonObject& payload);
    // The channel is closed after this; it is reported once.
    void failed(CastChannel::Fault fault);

private:
    void onEncrypted();
    void onReadyRead();
    void onSslErrors(const QList<QSslError>& errors);
    void handle(const castframe::Message& message);
    void fail(Fault fault);
    void shutDown();

    Timing m_timing;
    QPointer<QSslSocket> m_socket;
    castframe::Reader m_reader;
    QTimer m_ping;
    QTimer m_silence;
    QTimer m_connectLimit;
    QSet<QString> m_connected;
    bool m_open = false;
    bool m_done = false;
};
