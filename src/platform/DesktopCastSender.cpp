/*
 * Keeps one list of receivers, the chooser and at most one cast session, and turns what the
 * session reports into signals and values for the view. Configured and discovered receivers share
 * the list; connectDevice() takes a row of it and starts the session, whose signals its handlers
 * then follow. Playback commands reach the session only once it is ready. A fault, a disconnect
 * and a switch to another receiver go through endSession(), which resets the shared session state.
 * setup() must have supplied the receiver app id before connectDevice() does anything.
 */
#include "platform/DesktopCastSender.h"

#include "core/LogCategories.h"
#include "platform/cast/CastDiscovery.h"

#include <QVariantMap>

namespace {
// How often the controls' position moves on while the receiver plays.
constexpr int kPositionTickMs = 500;

// Puts a scheme before "host[:port]" so that QUrl can split it. "tv:9000" gives host tv, port 9000
// and key "address:tv:9000"; "tv" gives port 8009 and key "address:tv". Text with no host or with
// a path, even the lone slash of "tv/", gives nothing.
std::optional<DesktopCastSender::Device> configuredDevice(const QString& address)
{
    const QUrl url(QStringLiteral("tcp://") + address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.path().isEmpty())
        return std::nullopt;
    DesktopCastSender::Device device;
    device.host = url.host();
    device.port = static_cast<quint16>(url.port(DesktopCastSender::kDefaultPort));
    device.name = url.authority();
    device.key = QStringLiteral("address:") + device.name;
    device.configured = true;
    return device;
}
} // namespace

DesktopCastSender::DesktopCastSender(QObject* parent)
    : CastSender(parent)
{
    // The media status handler in connectDevice() starts this timer; each tick makes the view read
    // position() again between the receiver's reports.
    m_positionTick.setInterval(kPositionTickMs);
    connect(&m_positionTick, &QTimer::timeout, this, &DesktopCastSender::positionChanged);
}

DesktopCastSender::~DesktopCastSender()
{
    if (m_discovery)
        m_discovery->stop();
    if (m_session)
        m_session->stop();
}

void DesktopCastSender::setConfiguredDevices(const QStringList& addresses)
{
    // Only configured entries are replaced; discovered ones stay and move behind the new ones.
    m_devices.removeIf([](const Device& device) { return device.configured; });
    QList<Device> configured;
    for (const QString& address : addresses) {
        if (const auto device = configuredDevice(address))
            configured.append(*device);
        else
            qCWarning(lcCast).noquote() << "not a receiver address:" << address;
    }
    m_devices = configured + m_devices;
    emit devicesChanged();
}

void DesktopCastSender::setDiscovery(std::unique_ptr<CastDiscovery> discovery)
{
    // Stopped before the assignment below destroys it. Null is allowed and means that the network
    // is not searched.
    if (m_discovery)
        m_discovery->stop();
    m_discovery = std::move(discovery);
    if (!m_discovery)
        return;
    connect(m_discovery.get(), &CastDiscovery::found, this, &DesktopCastSender::onDiscovered);
    connect(m_discovery.get(), &CastDiscovery::lost, this, &DesktopCastSender::onLost);
}

bool DesktopCastSender::hasSession() const
{
    return m_session && m_session->state() == CastSession::State::Ready;
}

void DesktopCastSender::loadMedia(const CastMediaInformation& media)
{
    if (!hasSession())
        return;
    m_media = media;
    emit mediaChanged();
    m_session->load(media);
    setControlsShown(true);
}

bool DesktopCastSender::showDeviceChooser()
{
    // The network is searched only while the chooser is open; without a discovery service and
    // without configured receivers there is nothing to offer.
    m_searching = m_discovery && m_discovery->start();
    // A running search, a listed receiver or a current session is each enough to open the chooser.
    // Both outcomes emit devicesChanged, because it also notifies the searching property.
    if (!m_searching && m_devices.isEmpty() && !m_session) {
        emit devicesChanged();
        return false;
    }
    emit devicesChanged();
    setChooserOpen(true);
    return true;
}

QVariantList DesktopCastSender::devices() const
{
    QVariantList list;
    for (const Device& device : m_devices) {
        QString state;
        // Matched by key, since the session's device is a copy. Other rows keep an empty state and
        // so the connect label.
        if (m_session && device.key == m_sessionDevice.key)
            state = sessionState();
        const QString action = state == QLatin1String("connected") ? disconnectTitle()
            : state == QLatin1String("connecting")                     ? QStringLiteral("جاري الاتصال…")
                                                                       : QStringLiteral("اتصال");
        list.append(QVariantMap { { QStringLiteral("name"), device.name },
            { QStringLiteral("address"), QStringLiteral("%1:%2").arg(device.host).arg(device.port) },
            { QStringLiteral("state"), state }, { QStringLiteral("action"), action } });
    }
    return list;
}

QString DesktopCastSender::sessionState() const
{
    if (!m_session)
        return {};
    return m_session->state() == CastSession::State::Ready ? QStringLiteral("connected")
                                                            : QStringLiteral("connecting");
}

QString DesktopCastSender::playerState() const
{
    return m_session ? m_session->media().playerState : QString();
}

double DesktopCastSender::position() const
{
    return m_session ? m_session->position() : 0;
}

double DesktopCastSender::duration() const
{
    return m_session ? m_session->media().duration : 0;
}

double DesktopCastSender::volume() const
{
    return m_session ? m_session->volume() : 1;
}

bool DesktopCastSender::muted() const
{
    return m_session && m_session->muted();
}

void DesktopCastSender::connectDevice(int index)
{
    if (index < 0 || index >= m_devices.size() || m_receiverAppId.isEmpty())
        return;
    // Copied, because endSession() emits devicesChanged, and a listener that changes m_devices
    // could leave a reference dangling.
    const Device device = m_devices.at(index);
    if (m_session)
        m_session->stop();
    endSession();
    m_sessionDevice = device;
    m_session = std::make_unique<CastSession>(m_timing);
    CastSession* session = m_session.get();
    connect(session, &CastSession::ready, this, [this] {
        emit sessionStateChanged();
        emit devicesChanged();
        // Set before the signal, so that a listener ending the session at once still gets the
        // matching sessionChanged(false).
        m_announced = true;
        emit sessionChanged(true);
        setChooserOpen(false);
    });
    connect(session, &CastSession::failed, this, [this](CastSession::Fault fault) {
        // Ended first, so that listeners of faulted() already find hasSession() false.
        endSession();
        emit faulted(faultText(fault));
    });
    connect(session, &CastSession::mediaStatusChanged, this, [this] {
        const bool playing = playerState() == QLatin1String("PLAYING");
        // start() on a running timer begins its interval again, so reports less than 500 ms apart
        // would keep putting off the tick.
        if (playing && !m_positionTick.isActive())
            m_positionTick.start();
        else if (!playing)
            m_positionTick.stop();
        emit mediaStatusChanged();
        emit positionChanged();
        reportFinished();
    });
    connect(session, &CastSession::volumeChanged, this, &DesktopCastSender::volumeChanged);
    // Started after the handlers are connected, so that none of its signals is missed.
    session->start(m_sessionDevice.host, m_sessionDevice.port, m_receiverAppId);
    emit sessionStateChanged();
    emit devicesChanged();
}

// If media session 7 is reported as FINISHED twice, the first report stores 7 in m_finishedMedia
// and the second matches it and returns; 8 finishing later is announced again. IDLE for another
// reason is ignored.
void DesktopCastSender::reportFinished()
{
    const CastSession::MediaStatus& media = m_session->media();
    const bool finished = media.playerState == QLatin1String("IDLE") && media.idleReason == QLatin1String("FINISHED");
    if (!finished || media.mediaSessionId == m_finishedMedia)
        return;
    m_finishedMedia = media.mediaSessionId;
    emit mediaFinished();
}

void DesktopCastSender::disconnectDevice()
{
    if (m_session)
        m_session->stop();
    endSession();
}

// Does nothing without a session, so callers need not check. m_session is empty before the first
// signal goes out, so listeners read the defaults, such as position 0 and volume 1, and a nested
// call returns at once.
void DesktopCastSender::endSession()
{
    if (!m_session)
        return;
    const bool wasOpen = std::exchange(m_announced, false);
    // The session may be the sender of the signal that brought us here. Parented, so that it
    // goes with the sender should the event loop not come round to it first.
    CastSession* ended = m_session.release();
    ended->setParent(this);
    ended->deleteLater();
    m_positionTick.stop();
    // The next session may use the same media session ids, and a kept one would hide its end.
    m_finishedMedia = -1;
    setControlsShown(false);
    // Cleared before sessionStateChanged, on which deviceName and castingToText are read again.
    m_sessionDevice = Device {};
    emit sessionStateChanged();
    emit devicesChanged();
    emit mediaStatusChanged();
    emit volumeChanged();
    emit positionChanged();
    // Pairs with sessionChanged(true): an attempt that never became ready ends without either.
    if (wasOpen)
        emit sessionChanged(false);
}

void DesktopCastSender::closeChooser()
{
    setChooserOpen(false);
}

void DesktopCastSender::setChooserOpen(bool open)
{
    // Done ahead of the early return below, so that the search stops even if the chooser is
    // already closed.
    if (!open && m_discovery)
        m_discovery->stop();
    if (!open && m_searching) {
        m_searching = false;
        emit devicesChanged();
    }
    if (m_chooserOpen == open)
        return;
    m_chooserOpen = open;
    emit chooserOpenChanged();
}

void DesktopCastSender::showControls()
{
    // Without a ready session this hides the controls.
    setControlsShown(hasSession());
}

void DesktopCastSender::hideControls()
{
    setControlsShown(false);
}

void DesktopCastSender::setControlsShown(bool shown)
{
    if (m_controlsShown == shown)
        return;
    m_controlsShown = shown;
    emit controlsShownChanged();
}

void DesktopCastSender::togglePause()
{
    if (!hasSession())
        return;
    // Anything but PAUSED counts as running, so a press while BUFFERING sends a pause.
    if (paused())
        m_session->play();
    else
        m_session->pause();
}

void DesktopCastSender::seek(double seconds)
{
    if (!hasSession())
        return;
    m_session->seek(seconds);
    emit seekRequested(seconds);
}

void DesktopCastSender::setVolume(double level)
{
    if (hasSession())
        m_session->setVolume(level);
}

void DesktopCastSender::setMuted(bool muted)
{
    if (hasSession())
        m_session->setMuted(muted);
}

void DesktopCastSender::stopMedia()
{
    if (hasSession())
        m_session->stopMedia();
    setControlsShown(false);
}

void DesktopCastSender::onDiscovered(const QString& key, const QString& name, const QString& host, quint16 port)
{
    Device device { key, name.isEmpty() ? host : name, host, port, false };
    // A receiver announced again under its key is updated in place, so the row indexes that
    // connectDevice() takes do not shift.
    for (Device& known : m_devices) {
        if (known.key == key) {
            known = device;
            emit devicesChanged();
            return;
        }
    }
    m_devices.append(device);
    emit devicesChanged();
}

void DesktopCastSender::onLost(const QString& key)
{
    // The receiver of an open session stays listed until the session ends.
    if (m_session && key == m_sessionDevice.key)
        return;
    // Configured receivers are not discovery's to remove.
    if (m_devices.removeIf([&](const Device& device) { return device.key == key && !device.configured; }) > 0)
        emit devicesChanged();
}

QString DesktopCastSender::castingToText() const
{
    return QStringLiteral("يُعرض على ") + deviceName();
}

QString DesktopCastSender::loadingText()
{
    return QStringLiteral("جاري التحميل…");
}

QString DesktopCastSender::disconnectTitle()
{
    return QStringLiteral("قطع الاتصال");
}

QString DesktopCastSender::chooserTitle()
{
    return QStringLiteral("أجهزة العرض");
}

QString DesktopCastSender::searchingText()
{
    return QStringLiteral("جاري البحث عن أجهزة العرض…");
}

QString DesktopCastSender::noDevicesText()
{
    return QStringLiteral("لا توجد أجهزة عرض متاحة");
}

QString DesktopCastSender::closeTitle()
{
    return QStringLiteral("إغلاق");
}

QString DesktopCastSender::controlsTitle()
{
    return QStringLiteral("أدوات التحكم");
}

QString DesktopCastSender::faultText(CastSession::Fault fault)
{
    switch (fault) {
    case CastSession::Fault::ConnectFailed:
        return QStringLiteral("تعذر الاتصال بجهاز العرض");
    case CastSession::Fault::Closed:
        return QStringLiteral("انقطع الاتصال بجهاز العرض");
    case CastSession::Fault::Silent:
        return QStringLiteral("توقف جهاز العرض عن الاستجابة، انتهى العرض");
    case CastSession::Fault::InvalidMessage:
        return QStringLiteral("أرسل جهاز العرض رسالة غير صالحة، انتهى العرض");
    case CastSession::Fault::LaunchFailed:
        return QStringLiteral("تعذر تشغيل تطبيق العرض على الجهاز");
    case CastSession::Fault::LoadFailed:
        return QStringLiteral("تعذر تشغيل الحلقة على جهاز العرض");
    case CastSession::Fault::AppStopped:
        return QStringLiteral("انتهى العرض على الجهاز");
    }
    // Reached only by a value outside the cases above, which gets the text for Closed.
    return QStringLiteral("انقطع الاتصال بجهاز العرض");
}
