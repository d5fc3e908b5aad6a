/*
 * Runs a dbus-daemon as a child process for as long as the object lives and hands out connections
 * to it. The constructor blocks until the daemon has printed its address; connect() and
 * environment() both use that address, so check address() or error() before calling them.
 * Connection names are remembered so that the destructor can drop them before it stops the daemon.
 */
#include "PrivateSessionBus.h"

#include <QFile>
#include <QUuid>

namespace {
constexpr int kStartMs = 20000;
} // namespace

PrivateSessionBus::PrivateSessionBus()
{
    const QString config
        = qEnvironmentVariable("TAVLORA_SOURCE_DIR") + QStringLiteral("/tests/support/private-session-bus.conf");
    if (!QFile::exists(config)) {
        m_error = QStringLiteral("no bus configuration at ") + config;
        return;
    }
    // With --nofork the daemon stays the process that m_daemon controls, so terminate() and kill()
    // reach it. --print-address=1 sends the address to standard output, which is read below.
    m_daemon.start(QStringLiteral("dbus-daemon"),
        { QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
            QStringLiteral("--print-address=1") });
    if (!m_daemon.waitForStarted(kStartMs)) {
        m_error = QStringLiteral("dbus-daemon did not start (is it installed?)");
        return;
    }
    // Output may arrive in pieces, so this waits for a whole line. The limit applies to each wait,
    // not to the total; the loop also ends when the daemon exits, which leaves the address empty.
    while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(kStartMs)) { }
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    if (m_address.isEmpty())
        m_error = QStringLiteral("dbus-daemon gave no address: ") + QString::fromUtf8(m_daemon.readAllStandardError());
}

PrivateSessionBus::~PrivateSessionBus()
{
    for (const QString& name : std::as_const(m_connections))
        QDBusConnection::disconnectFromBus(name);
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        // A daemon that ignores terminate() for five seconds is killed; the last wait lets the
        // process end before its QProcess is destroyed.
        if (!m_daemon.waitForFinished(5000))
            m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }
}

QDBusConnection PrivateSessionBus::connect(const QString& name)
{
    // Names are per process: a fresh one for each bus, so that a later test gets a new connection.
    const QString unique = name + QLatin1Char('-') + QUuid::createUuid().toString(QUuid::Id128);
    m_connections.append(unique);
    return QDBusConnection::connectToBus(m_address, unique);
}

QProcessEnvironment PrivateSessionBus::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    return env;
}
