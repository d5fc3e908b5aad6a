/*
 * Puts the media-player object on the session bus and takes it off again, as setEnabled() asks.
 * Registering builds the object with both adaptors, exports it and only then requests a name, so a
 * client that sees the name appear finds the object in place. A failed step goes through the same
 * teardown as switching off.
 */
#include "platform/desktop/MprisService.h"

#include "core/LogCategories.h"
#include "platform/desktop/MprisAdaptors.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>

const QString MprisService::kServiceName = QStringLiteral("org.mpris.MediaPlayer2.tavlora");
const QString MprisService::kObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");

MprisService::MprisService(MediaSession& media, const QDBusConnection& bus, QObject* parent)
    : QObject(parent)
    , m_media(media)
    , m_bus(bus)
{
}

MprisService::~MprisService()
{
    unregisterFromBus();
}

void MprisService::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    // Set before the attempt and taken back if it fails, so a later setEnabled(true) tries again.
    m_enabled = enabled;
    if (!enabled)
        unregisterFromBus();
    else if (!registerOnBus())
        m_enabled = false;
}

bool MprisService::registerOnBus()
{
    const auto refuse = [this](const QString& why) {
        if (!std::exchange(m_warned, true))
            qCInfo(lcDesktop).noquote() << "no media-player service on the desktop:" << why;
        unregisterFromBus();
        return false;
    };
    if (!m_bus.isConnected())
        return refuse(QStringLiteral("no session bus (%1)").arg(m_bus.lastError().message()));
    // A fresh object each time: its adaptors start from what plays now.
    m_object = new QObject(this);
    // Both adaptors are children of m_object: QtDBus looks for them there, and they are deleted
    // with it.
    new MprisRootAdaptor(
        m_object, [this] { emit raiseRequested(); }, [this] { emit quitRequested(); });
    m_player = new MprisPlayerAdaptor(m_object, m_media, m_bus, kObjectPath);
    if (!m_bus.registerObject(kObjectPath, m_object, QDBusConnection::ExportAdaptors))
        return refuse(QStringLiteral("the object path is taken"));
    // The protocol's way for a second player of the same kind: a name of its own.
    for (const QString& name :
        { kServiceName, kServiceName + QStringLiteral(".instance%1").arg(QCoreApplication::applicationPid()) }) {
        // In process 4711, a refused first name is followed by
        // org.mpris.MediaPlayer2.tavlora.instance4711.
        if (m_bus.registerService(name)) {
            m_serviceName = name;
            return true;
        }
    }
    return refuse(m_bus.lastError().message());
}

void MprisService::unregisterFromBus()
{
    // The name goes first, so clients see the player leave before its object does. An empty name
    // means none was obtained.
    if (!m_serviceName.isEmpty())
        m_bus.unregisterService(std::exchange(m_serviceName, QString()));
    if (m_object) {
        m_bus.unregisterObject(kObjectPath);
        delete std::exchange(m_object, nullptr);
        m_player = nullptr;
    }
}
