#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

// A desktop notification server for the tests (org.freedesktop.Notifications on a private bus):
// it records every Notify call, answers with increasing ids and sends the user's answers
// (ActionInvoked, NotificationClosed) when a test asks.
class FakeNotificationServer final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Call {
        uint id = 0;
        QString appName;
        uint replacesId = 0;
        QString appIcon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int expireTimeout = 0;
    };

    // Registers the service on `bus`; registered() tells whether it worked.
    explicit FakeNotificationServer(QDBusConnection bus,
        QStringList capabilities = { QStringLiteral("actions"), QStringLiteral("body") });
    ~FakeNotificationServer() override;

    [[nodiscard]] bool registered() const { return m_registered; }
    QList<Call> calls;

    // What the user does with a notification.
    // With a token, ActivationToken goes first, as the servers that offer one send it.
    void invokeAction(uint id, const QString& key, const QString& activationToken = {});
    void close(uint id, uint reason = 2);

public slots:
    QStringList GetCapabilities() const { return m_capabilities; }
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
        const QString& body, const QStringList& actions, const QVariantMap& hints, int expireTimeout);
    void CloseNotification(uint id) { close(id, 3); }
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion) const;

signals:
    void ActionInvoked(uint id, const QString& actionKey);
    void NotificationClosed(uint id, uint reason);
    void ActivationToken(uint id, const QString& activationToken);

private:
    QDBusConnection m_bus;
    QStringList m_capabilities;
    bool m_registered = false;
    uint m_nextId = 1;
};
