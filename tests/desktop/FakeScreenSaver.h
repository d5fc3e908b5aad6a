#pragma once

#include <QDBusConnection>
#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QThread>

// The desktop's screen-saver service as a recorder: it grants every inhibition a new cookie and
// keeps each call as "Inhibit <cookie>" or "UnInhibit <cookie>". It answers on a thread of its
// own, so that a client that waits for its answer on the test's thread is answered.
class FakeScreenSaver final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    // Takes the service's name on `bus`; `registered()` says whether it could.
    explicit FakeScreenSaver(QDBusConnection bus)
        : m_bus(std::move(bus))
    {
        m_registered = m_bus.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), this,
                           QDBusConnection::ExportAllSlots)
            && m_bus.registerService(QStringLiteral("org.freedesktop.ScreenSaver"));
        m_thread.start();
        moveToThread(&m_thread);
    }
    ~FakeScreenSaver() override
    {
        m_thread.quit();
        m_thread.wait();
    }
    [[nodiscard]] bool registered() const { return m_registered; }

    [[nodiscard]] QStringList calls() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_calls;
    }
    // Every inhibition named its application and its reason.
    [[nodiscard]] bool named() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_named;
    }
    // Inhibitions granted and not given back.
    [[nodiscard]] int held() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_held;
    }

public slots:
    uint Inhibit(const QString& application, const QString& reason)
    {
        const QMutexLocker lock(&m_mutex);
        ++m_held;
        m_named = m_named && !application.isEmpty() && !reason.isEmpty();
        m_calls.append(QStringLiteral("Inhibit %1").arg(++m_lastCookie));
        return m_lastCookie;
    }
    void UnInhibit(uint cookie)
    {
        const QMutexLocker lock(&m_mutex);
        --m_held;
        m_calls.append(QStringLiteral("UnInhibit %1").arg(cookie));
    }

private:
    QDBusConnection m_bus;
    QThread m_thread;
    mutable QMutex m_mutex;
    QStringList m_calls;
    uint m_lastCookie = 0;
    int m_held = 0;
    bool m_named = true;
    bool m_registered = false;
};
