#pragma once

#include "app/desktop/LinkOpener.h"
#include "core/AnnouncedEpisodes.h"
#include "core/LaunchRequest.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>

class AppServices;
class DesktopNotifications;
class InstanceChannel;
class NewEpisodeCheck;
class QQuickWindow;

// The running client on the desktop: it takes what later starts hand over (the window comes to
// the front, links open, a notification payload is routed as opened by the user), opens the
// links it was started with, and looks for new episodes of the user's titles at the interval the
// desktop settings give while they allow it. The notification server is reached only when the
// first check runs.
class DesktopIntegration final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DesktopIntegration)

public:
    // `channel` is listening already, or null when this client could not claim its socket.
    DesktopIntegration(
        AppServices& services, std::unique_ptr<InstanceChannel> channel, QObject* parent = nullptr);
    ~DesktopIntegration() override;

    // The window is up with its first screen: requests handed over before now are taken now.
    void setWindow(QQuickWindow* window);
    // The links of the command line, once the first screen is on display.
    void openLinks(const QList<TavloraLink>& links) const;
    // Brings the window to the front (out of the taskbar if it was minimised): a hand-over, a
    // notification's action and the desktop's media widget all ask for it.
    void raiseWindow() const;

private:
    void handOverReceived(const QJsonObject& message);
    void take(const LaunchRequest& request);
    void scheduleChecks();
    void checkNow();

    AppServices& m_services;
    std::unique_ptr<InstanceChannel> m_channel;
    LinkOpener m_links;
    AnnouncedEpisodes m_announced;
    std::unique_ptr<DesktopNotifications> m_notifications;
    std::unique_ptr<NewEpisodeCheck> m_check;
    QTimer m_timer;
    QPointer<QQuickWindow> m_window;
    bool m_ready = false;
    QList<LaunchRequest> m_waiting;
};
