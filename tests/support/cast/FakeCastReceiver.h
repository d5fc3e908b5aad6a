#pragma once

#include <QElapsedTimer>
#include <QHostAddress>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslServer>
#include <QString>

#include "platform/cast/CastFrame.h"

class QSslSocket;

// A receiver on a loopback TLS port, for the tests and for trying the cast sender without a
// device: it presents a certificate made at start, speaks the framing, answers pings, launches
// any application, and "plays" what it is loaded with (the position runs while playing). Every
// message it gets is kept; tests make it misbehave on purpose.
class FakeCastReceiver final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FakeCastReceiver)

public:
    struct Received {
        QString nameSpace;
        QString source;
        QString destination;
        QJsonObject payload;
        [[nodiscard]] QString type() const { return payload.value(QStringLiteral("type")).toString(); }
    };

    explicit FakeCastReceiver(QObject* parent = nullptr);
    ~FakeCastReceiver() override;

    // False when the certificate could not be made or the port not bound.
    bool listen(const QHostAddress& address = QHostAddress::LocalHost, quint16 port = 0);
    [[nodiscard]] quint16 port() const { return m_server.serverPort(); }
    [[nodiscard]] QString address() const;
    [[nodiscard]] bool hasClient() const { return m_client != nullptr; }

    // Behaviour.
    bool answerPings = true;
    bool failLaunch = false;
    bool failLoad = false;
    double mediaDuration = 1420;
    QString transportId = QStringLiteral("transport-1");
    QString appSessionId = QStringLiteral("app-session-1");

    // What the sender sent, in order, and the ones of one type.
    QList<Received> received;
    [[nodiscard]] QList<Received> receivedOfType(const QString& type) const;

    // Misbehaving or scripted answers to the connected sender.
    void sendPayload(const QString& nameSpace, const QString& source, const QString& text);
    void sendJson(const QString& nameSpace, const QString& source, const QJsonObject& payload);
    void sendRaw(const QByteArray& bytes);
    // An IDLE state carries `idleReason` (FINISHED: the media played to its end).
    void sendMediaStatus(const QString& playerState, double currentTime,
        const QString& idleReason = QStringLiteral("CANCELLED"));
    void closeClient();

signals:
    void messageReceived();
    void clientGone();

private:
    void accept();
    void onReadyRead();
    void handle(const castframe::Message& message);
    void sendReceiverStatus(int requestId);
    QJsonObject mediaStatusPayload(int requestId) const;
    [[nodiscard]] double currentTime() const;

    QSslServer m_server;
    QPointer<QSslSocket> m_client;
    castframe::Reader m_reader;
    bool m_launched = false;
    QString m_appId;
    double m_volume = 0.5;
    bool m_muted = false;
    // The media: none until loaded.
    qint64 m_mediaSessionId = 0;
    QString m_playerState = QStringLiteral("IDLE");
    QString m_idleReason = QStringLiteral("CANCELLED");
    double m_timeAtMark = 0;
    QElapsedTimer m_mark;
    QJsonObject m_media;
};
