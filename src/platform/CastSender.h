#pragma once

#include <QObject>
#include <QString>

// The cast sender: finds receivers running our receiver application and holds the session that
// playback sends media to.
class CastSender : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~CastSender() override = default;

    // Starts discovery of receivers that run `receiverAppId`; the sender's own log is discarded
    // and the expanded controls are the default media controls.
    virtual void setup(const QString& receiverAppId) = 0;
    // A session with a receiver is open: playback goes there instead of the local player.
    [[nodiscard]] virtual bool hasSession() const = 0;

signals:
    void sessionChanged(bool open);
};
