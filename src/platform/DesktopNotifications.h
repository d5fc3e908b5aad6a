#pragma once

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class QDBusPendingCallWatcher;

// The desktop's notification server (org.freedesktop.Notifications on the session bus): shows a
// notification with one action and tells when the user takes it or the notification closes.
// Texts from the servers stay plain: where the notification server reads markup in the body,
// the body is escaped first.
class DesktopNotifications final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DesktopNotifications)

public:
    static constexpr auto kService = "org.freedesktop.Notifications";
    static constexpr auto kPath = "/org/freedesktop/Notifications";
    static constexpr auto kInterface = "org.freedesktop.Notifications";
    // The key of the one action; the body's own click ("default") counts as taking it too.
    static constexpr auto kActionKey = "open";

    explicit DesktopNotifications(
        const QDBusConnection& bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);

    struct Notification {
        QString summary;
        QString body;
        QString imagePath; // a local picture file, or empty
        QString actionLabel;
    };
    // `shown` runs once, while `context` lives: with the server's id, or without when no server
    // answered.
    using Shown = std::function<void(std::optional<uint> id)>;
    void show(const Notification& notification, QObject* context, Shown shown);

signals:
    // `activationToken` is the one the server sent with the action (for the window to be allowed
    // to the front), or empty.
    void actionInvoked(uint id, const QString& activationToken);
    void closed(uint id);

private slots:
    // The server's signals, heard for every client on the bus: only our ids count.
    void onActionInvoked(uint id, const QString& key);
    void onClosed(uint id, uint reason);
    void onActivationToken(uint id, const QString& token);

private:
    void notify(const Notification& notification, QObject* context, const Shown& shown);

    QDBusConnection m_bus;
    std::optional<bool> m_bodyMarkup; // asked for once
    QSet<uint> m_ours;
    QHash<uint, QString> m_tokens;
};
