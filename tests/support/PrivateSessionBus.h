#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>

#include <memory>

// A session bus of the test's own: a dbus-daemon started for it and ended with it, never the
// machine's bus. Connections are opened to it by address; child processes are pointed at it
// through DBUS_SESSION_BUS_ADDRESS (environment()).
class PrivateSessionBus final {
    Q_DISABLE_COPY_MOVE(PrivateSessionBus)

public:
    PrivateSessionBus();
    ~PrivateSessionBus();

    [[nodiscard]] bool started() const { return !m_address.isEmpty(); }
    [[nodiscard]] QString address() const { return m_address; }
    // A new connection to the bus under `name` (each name is one connection).
    [[nodiscard]] QDBusConnection connect(const QString& name) const;
    // The environment of a child that is to use this bus as its session bus.
    [[nodiscard]] QProcessEnvironment environment() const;

private:
    QProcess m_daemon;
    QString m_address;
    QStringList m_names;
};
