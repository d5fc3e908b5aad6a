#pragma once

#include "platform/CastSender.h"
#include "platform/cast/CastChannel.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QTimer>

// A session with one receiver: the channel, our receiver application launched on it and
// connected to, and the media it plays. Every fault ends the session; it is not reopened.
class CastSession final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CastSession)

public:
    enum class State { Connecting, Launching, Ready, Ended };
    enum class Fault {
        ConnectFailed,
        Closed,
        Silent,
        InvalidMessage, // a frame too large, not a message, or not a JSON object
        LaunchFailed,
        LoadFailed,
        AppStopped, // our application went away on the receiver
    };
    Q_ENUM(Fault)

    // What the receiver last said about the media it plays.
    struct MediaStatus {
        qint64 mediaSessionId = -1; // -1: no media loaded
        QString playerState; // IDLE, PLAYING, PAUSED, BUFFERING
        QString idleReason;
        double currentTime = 0; // seconds, when the status came
        double duration = 0; // seconds; 0 while unknown
    };

    CastSession(CastChannel::Timing timing, QObject* parent = nullptr);
    ~CastSession() override;

    // Connects to the receiver and launches `appId`; ready() or failed() follows.
    void start(const QString& host, quint16 port, const QString& appId);
    [[nodiscard]] State state() const { return m_state; }

    // Media control; each does nothing until the session is ready (and, for the player
    // commands, until media is loaded).
    void load(const CastMediaInformation& media);
    void play();
    void pause();
    void seek(double seconds);
    void stopMedia();
    // The receiver's own volume, 0..1.
    void setVolume(double level);
    void setMuted(bool muted);

    // Stops our application on the receiver and closes the channel; no fault is reported.
    void stop();

    [[nodiscard]] const MediaStatus& media() const { return m_media; }
    // The position now: the last status' time, moved on by the time since while playing.
    [[nodiscard]] double position() const;
    [[nodiscard]] double volume() const { return m_volume; }
    [[nodiscard]] bool muted() const { return m_muted; }

    // The media information as the LOAD request carries it.
    [[nodiscard]] static QJsonObject mediaInformation(const CastMediaInformation& media);

signals:
    void ready();
    void mediaStatusChanged();
    void volumeChanged();
    // The session is over after this; reported once.
    void failed(CastSession::Fault fault);

private:
    void onMessage(const QString& nameSpace, const QString& source, const QJsonObject& payload);
    void onReceiverStatus(const QJsonObject& status);
    void onMediaStatus(const QJsonObject& payload);
    bool sendReceiver(QJsonObject payload);
    bool sendMedia(QJsonObject payload);
    bool sendPlayerCommand(const QString& type, QJsonObject extra = {});
    void fail(Fault fault);

    CastChannel m_channel;
    State m_state = State::Connecting;
    QString m_appId;
    QString m_transportId;
    QString m_appSessionId;
    int m_nextRequestId = 1;
    QTimer m_launchLimit;
    MediaStatus m_media;
    QElapsedTimer m_statusAge;
    double m_volume = 1;
    bool m_muted = false;
};
