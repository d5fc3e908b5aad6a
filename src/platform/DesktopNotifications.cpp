/*
 * Sends notifications to the desktop's server over D-Bus and passes on its signals for those shown
 * here. The first show() asks whether the server reads markup in the body; m_bodyMarkup keeps the
 * answer, and notify() writes each body accordingly. An id joins m_ours when the reply to Notify
 * arrives and leaves it when the notification closes; the signal handlers act only on ids in that
 * set. The calls are asynchronous, so their outcome reaches the caller through the callback.
 */
#include "platform/DesktopNotifications.h"

#include "core/AppIdentity.h"
#include "core/LogCategories.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>

namespace {
QString service()
{
    return QLatin1String(DesktopNotifications::kService);
}
QString path()
{
    return QLatin1String(DesktopNotifications::kPath);
}
QString interface()
{
    return QLatin1String(DesktopNotifications::kInterface);
}
} // namespace

DesktopNotifications::DesktopNotifications(const QDBusConnection& bus, QObject* parent)
    : QObject(parent)
    , m_bus(bus)
{
    // Slots are found by their signature text, so the argument types must match those the server
    // sends.
    m_bus.connect(service(), path(), interface(), QStringLiteral("ActionInvoked"), this,
        SLOT(onActionInvoked(uint, QString)));
    m_bus.connect(service(), path(), interface(), QStringLiteral("NotificationClosed"), this,
        SLOT(onClosed(uint, uint)));
    m_bus.connect(service(), path(), interface(), QStringLiteral("ActivationToken"), this,
        SLOT(onActivationToken(uint, QString)));
}

void DesktopNotifications::show(const Notification& notification, QObject* context, Shown shown)
{
    if (m_bodyMarkup) {
        notify(notification, context, shown);
        return;
    }
    // Whether the body is read as markup decides how it is written: asked once.
    const QDBusMessage ask
        = QDBusMessage::createMethodCall(service(), path(), interface(), QStringLiteral("GetCapabilities"));
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(ask), this);
    // The context may be destroyed before the reply comes; the guard is then null and the
    // notification is not sent.
    QPointer<QObject> guard(context);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, notification, guard, shown] {
        watcher->deleteLater();
        const QDBusPendingReply<QStringList> reply = *watcher;
        // m_bodyMarkup stays unset after an error, so the next show() asks again.
        if (reply.isError()) {
            qCInfo(lcPush).noquote() << "No desktop notification server:" << reply.error().message();
            if (guard)
                shown(std::nullopt);
            return;
        }
        m_bodyMarkup = reply.value().contains(QStringLiteral("body-markup"));
        if (guard)
            notify(notification, guard, shown);
    });
}

void DesktopNotifications::notify(const Notification& notification, QObject* context, const Shown& shown)
{
    // The installed desktop entry (tavlora.desktop): the server files the notification under it.
    QVariantMap hints { { QStringLiteral("desktop-entry"), appIdentity::kDesktopEntry } };
    if (!notification.imagePath.isEmpty())
        hints.insert(QStringLiteral("image-path"), QUrl::fromLocalFile(notification.imagePath).toString());
    // Where markup is read, "A < B" goes out as "A &lt; B" and shows as written; elsewhere the
    // escapes themselves would be visible.
    const QString body = m_bodyMarkup.value_or(false) ? notification.body.toHtmlEscaped() : notification.body;
    QDBusMessage call
        = QDBusMessage::createMethodCall(service(), path(), interface(), QStringLiteral("Notify"));
    // Actions go as pairs of key and label, so the one label appears twice. The 0 asks for a new
    // notification instead of replacing one, and -1 leaves the time on screen to the server.
    call << appIdentity::kName << uint(0) << appIdentity::kDesktopEntry << notification.summary << body
         << QStringList { QLatin1String(kActionKey), notification.actionLabel, QStringLiteral("default"),
                notification.actionLabel }
         << hints << int(-1);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    QPointer<QObject> guard(context);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, guard, shown] {
        watcher->deleteLater();
        const QDBusPendingReply<uint> reply = *watcher;
        if (reply.isError()) {
            qCInfo(lcPush).noquote() << "The notification was not shown:" << reply.error().message();
            if (guard)
                shown(std::nullopt);
            return;
        }
        // Remembered even if the context is gone, so that its action and closing are still
        // reported.
        m_ours.insert(reply.value());
        if (guard)
            shown(reply.value());
    });
}

void DesktopNotifications::onActionInvoked(uint id, const QString& key)
{
    qCDebug(lcPush) << "Action" << key << "of notification" << id;
    if (!m_ours.contains(id))
        return;
    // take() removes the token, so it is handed over once; with none stored the string is empty.
    if (key == QLatin1String(kActionKey) || key == QLatin1String("default"))
        emit actionInvoked(id, m_tokens.take(id));
}

void DesktopNotifications::onActivationToken(uint id, const QString& token)
{
    if (m_ours.contains(id))
        m_tokens.insert(id, token);
}

void DesktopNotifications::onClosed(uint id, uint reason)
{
    Q_UNUSED(reason);
    m_tokens.remove(id);
    if (m_ours.remove(id))
        emit closed(id);
}
