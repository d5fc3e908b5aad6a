#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QPointer>

#include <optional>

class MediaSession;
class QDBusPendingCallWatcher;

// Keeps the screen awake while a video plays in the window (not paused, not at its end, not
// failed, not casting), through the desktop's screen-saver service on the session bus; lets it
// sleep again as soon as that stops, and when the client quits. Without the service it says so
// once in the log and plays on.
class ScreenSaverInhibitor final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScreenSaverInhibitor)

public:
    static const QString kService;
    static const QString kPath;
    static const QString kInterface;

    ScreenSaverInhibitor(MediaSession& media, const QDBusConnection& bus, QObject* parent = nullptr);
    // Releases at once (see releaseNow()).
    ~ScreenSaverInhibitor() override;

    // The service granted an inhibition that is not yet released.
    [[nodiscard]] bool inhibited() const { return m_cookie.has_value(); }
    // Releases now and waits for it to be sent: the way out, when no event loop runs after.
    void releaseNow();

private:
    void follow();
    void onInhibitAnswered(QDBusPendingCallWatcher* watcher);
    void sayMissing(const QString& why);

    MediaSession& m_media;
    QDBusConnection m_bus;
    bool m_wanted = false;
    bool m_warned = false;
    std::optional<uint> m_cookie;
    QPointer<QDBusPendingCallWatcher> m_pending;
};
