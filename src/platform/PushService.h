#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QObject>

// The platform's push notification service: registration, the device token, the payloads the
// user opens, and the application icon's badge.
class PushService : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~PushService() override = default;

    // Asks for badge, sound and alert notifications, then registers for remote notifications.
    // A successful registration answers with tokenReceived().
    virtual void registerForNotifications() = 0;
    virtual void setBadgeNumber(int number) = 0;

signals:
    // The raw device token after a successful registration.
    void tokenReceived(const QByteArray& deviceToken);
    // A remote notification arrived or was opened by the user; the payload holds `aps`.
    void notificationReceived(const QJsonObject& payload);
    // The user opened a notification the client itself showed (the desktop's notification
    // server): routed whatever the application's state, since opening it brings the window up.
    void notificationOpened(const QJsonObject& payload);
};
