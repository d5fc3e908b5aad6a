#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// A session bus of the test's own: a dbus-daemon started with private-session-bus.conf (no
// service is started on demand, so nothing of the machine's desktop answers on it), stopped with
// the object. The machine's own session bus is never touched.
class PrivateSessionBus final {
    Q_DISABLE_COPY_MOVE(PrivateSessionBus)

public:
    PrivateSessionBus();
    ~PrivateSessionBus();

    // Empty when the daemon could not be started (then `error()` says why).
    [[nodiscard]] QString address() const { return m_address; }
    [[nodiscard]] QString error() const { return m_error; }
    // A new connection to the bus, as another client (each name its own connection).
    [[nodiscard]] QDBusConnection connect(const QString& name);
    // The environment for a program that should use this bus as its session bus.
    [[nodiscard]] QProcessEnvironment environment() const;

private:
    QProcess m_daemon;
    QString m_address;
    QString m_error;
    QStringList m_connections;
};
