/*
 * Plays the desktop notification service on the bus it is given: Notify calls are recorded and
 * answered with an id, and signals go out when a test asks.
 */
#include "FakeNotificationServer.h"

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
} // namespace

FakeNotificationServer::FakeNotificationServer(QDBusConnection bus, QStringList capabilities)
    : m_bus(std::move(bus))
    , m_capabilities(std::move(capabilities))
{
    // The object is exported before the name is claimed, so a client that sees the name finds it
    // answering.
    m_registered = m_bus.isConnected()
        && m_bus.registerObject(
            kPath, this, QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals)
        && m_bus.registerService(kService);
}

FakeNotificationServer::~FakeNotificationServer()
{
    if (m_registered) {
        m_bus.unregisterService(kService);
        m_bus.unregisterObject(kPath);
    }
}

uint FakeNotificationServer::Notify(const QString& appName, uint replacesId, const QString& appIcon,
    const QString& summary, const QString& body, const QStringList& actions, const QVariantMap& hints,
    int expireTimeout)
{
    // A call with a replacesId also takes the next id.
    const uint id = m_nextId++;
    calls.append({ id, appName, replacesId, appIcon, summary, body, actions, hints, expireTimeout });
    return id;
}

// QtDBus replies with the return value first, then the reference parameters in order: name,
// vendor, version, spec version.
QString FakeNotificationServer::GetServerInformation(
    QString& vendor, QString& version, QString& specVersion) const
{
    vendor = QStringLiteral("tests");
    version = QStringLiteral("1");
    specVersion = QStringLiteral("1.2");
    return QStringLiteral("fake");
}

void FakeNotificationServer::invokeAction(uint id, const QString& key, const QString& activationToken)
{
    // The token goes first, so a client already holds it when the action arrives.
    if (!activationToken.isEmpty())
        emit ActivationToken(id, activationToken);
    emit ActionInvoked(id, key);
}

void FakeNotificationServer::close(uint id, uint reason)
{
    emit NotificationClosed(id, reason);
}
