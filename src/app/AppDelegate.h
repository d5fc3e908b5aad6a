#pragma once

#include <QJsonObject>
#include <QLatin1String>
#include <QObject>
#include <QString>

#include <functional>

class CastSender;
class LibraryDatabase;
class Preferences;
class PushService;
class Router;

// The application's delegate: the start-up sequence, turning an opened push notification into a
// route, and the lifecycle events. It holds no state of its own; whether the client is active and
// how the screen hierarchy is rebuilt are handed in, so it runs without a window.
class AppDelegate final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppDelegate)

public:
    // The cast receiver application our media is played by.
    static constexpr QLatin1String kCastReceiverAppId { "CC1AD845" };

    AppDelegate(Preferences& preferences, const LibraryDatabase& library, Router& router, PushService& push,
        CastSender& cast, QObject* parent = nullptr);

    // Whether the client is in the foreground; by default the application state is asked.
    void setActiveTest(std::function<bool()> isActive) { m_isActive = std::move(isActive); }
    // Rebuilds the screen hierarchy (a fresh drawer root with the home feed in front).
    void setRebuildHierarchy(std::function<void()> rebuild) { m_rebuildHierarchy = std::move(rebuild); }

    // The start-up sequence. `launchPayload` is the notification the client was started from,
    // empty when it was started normally. Always reports success.
    bool launchFinished(const QJsonObject& launchPayload = {});

    // A remote notification arrived: in the foreground it only rebuilds the hierarchy; otherwise
    // (the user opened it) it is routed.
    void remoteNotificationReceived(const QJsonObject& payload);
    // The user opened a notification the client showed itself: routed as for a client that was
    // not active (showing it raised no event).
    void notificationOpened(const QJsonObject& payload);

    // Lifecycle: becoming inactive clears the icon badge; every other change does nothing.
    void applicationStateChanged(Qt::ApplicationState state);
    void willResignActive();

signals:
    // The last start-up step: the periodic device-token refresh connects here.
    void startupFinished();

private:
    Preferences& m_preferences;
    const LibraryDatabase& m_library;
    Router& m_router;
    PushService& m_push;
    CastSender& m_cast;
    std::function<bool()> m_isActive;
    std::function<void()> m_rebuildHierarchy;
};
