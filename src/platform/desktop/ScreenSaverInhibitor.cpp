/*
 * Keeps at most one inhibition at the screen-saver service in step with whether a video plays in
 * the window. follow() runs on each session change and compares the wanted state with the cookie
 * held and the call in flight; the answer to that call stores the cookie and runs follow() again.
 * releaseNow() ends this for good: it detaches from the session and uses blocking calls.
 */
#include "platform/desktop/ScreenSaverInhibitor.h"

#include "core/LogCategories.h"
#include "platform/desktop/MediaSession.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

const QString ScreenSaverInhibitor::kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString ScreenSaverInhibitor::kPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString ScreenSaverInhibitor::kInterface = QStringLiteral("org.freedesktop.ScreenSaver");

namespace {
// A service that does not answer in this time is taken as missing.
constexpr int kCallTimeoutMs = 2000;

QDBusMessage screenSaverCall(const QString& method)
{
    return QDBusMessage::createMethodCall(
        ScreenSaverInhibitor::kService, ScreenSaverInhibitor::kPath, ScreenSaverInhibitor::kInterface, method);
}
} // namespace

ScreenSaverInhibitor::ScreenSaverInhibitor(MediaSession& media, const QDBusConnection& bus, QObject* parent)
    : QObject(parent)
    , m_media(media)
    , m_bus(bus)
{
    connect(&m_media, &MediaSession::changed, this, &ScreenSaverInhibitor::follow);
    // Before the window and its player go: the release is sent while the connection still runs.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &ScreenSaverInhibitor::releaseNow);
    // A video may already be playing, with no changed() to come for it.
    follow();
}

ScreenSaverInhibitor::~ScreenSaverInhibitor()
{
    releaseNow();
}

void ScreenSaverInhibitor::follow()
{
    m_wanted = m_media.playsVideoLocally();
    // While a call is in flight nothing more is asked: a second Inhibit would bring a second
    // cookie, and the first would be overwritten and never released. A pause in that time is
    // caught up in onInhibitAnswered().
    if (m_wanted && !m_cookie && !m_pending) {
        if (!m_bus.isConnected()) {
            sayMissing(QStringLiteral("no session bus"));
            return;
        }
        QDBusMessage call = screenSaverCall(QStringLiteral("Inhibit"));
        call << QCoreApplication::applicationName() << QStringLiteral("تشغيل فيديو");
        m_pending = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kCallTimeoutMs), this);
        connect(m_pending, &QDBusPendingCallWatcher::finished, this, &ScreenSaverInhibitor::onInhibitAnswered);
    } else if (!m_wanted && m_cookie) {
        QDBusMessage call = screenSaverCall(QStringLiteral("UnInhibit"));
        // Emptying the cookie as it is sent keeps it from being released twice.
        call << *std::exchange(m_cookie, std::nullopt);
        m_bus.send(call);
    }
}

void ScreenSaverInhibitor::onInhibitAnswered(QDBusPendingCallWatcher* watcher)
{
    // Deleted later because this runs inside the watcher's own signal; m_pending, a QPointer,
    // turns null when that happens.
    watcher->deleteLater();
    const QDBusPendingReply<uint> reply = *watcher;
    // No cookie is stored on failure, so a later session change can ask again.
    if (reply.isError()) {
        sayMissing(reply.error().message());
        return;
    }
    m_cookie = reply.value();
    // The video may have paused or ended while the service answered.
    follow();
}

void ScreenSaverInhibitor::releaseNow()
{
    m_wanted = false;
    disconnect(&m_media, nullptr, this, nullptr);
    if (m_pending) {
        // Its answer brings the cookie to release.
        QDBusPendingCallWatcher* pending = m_pending;
        // Cut off first: waiting can deliver finished(), and onInhibitAnswered() would then handle
        // the same cookie too.
        disconnect(pending, nullptr, this, nullptr);
        pending->waitForFinished();
        if (!pending->isError())
            m_cookie = QDBusPendingReply<uint>(*pending).value();
        delete pending;
    }
    // The destructor also comes here after a quit has released; it finds no cookie and returns.
    if (!m_cookie)
        return;
    QDBusMessage call = screenSaverCall(QStringLiteral("UnInhibit"));
    call << *std::exchange(m_cookie, std::nullopt);
    // Blocks so that the message is out before the process ends. With a call still in flight, the
    // two waits add up to about 4 s at worst.
    m_bus.call(call, QDBus::Block, kCallTimeoutMs);
}

void ScreenSaverInhibitor::sayMissing(const QString& why)
{
    if (!std::exchange(m_warned, true))
        qCInfo(lcDesktop).noquote() << "the screen saver cannot be held off:" << why;
}
