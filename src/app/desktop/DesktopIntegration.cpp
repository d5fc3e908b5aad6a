/*
 * Joins the running client to the desktop session. Messages from later starts come in over the
 * channel, are parsed into launch requests and are either taken at once or queued until
 * setWindow() has run. The timer drives a separate path: the desktop settings start, stop or
 * re-time it, and each timeout asks for a check, whose opened notification ends in the same push
 * routing as a handed-over one.
 */
#include "app/desktop/DesktopIntegration.h"

#include "app/AppServices.h"
#include "app/desktop/NewEpisodeCheck.h"
#include "core/DesktopSettings.h"
#include "core/LogCategories.h"
#include "platform/DesktopNotifications.h"
#include "platform/InstanceChannel.h"

#include <QQuickWindow>

DesktopIntegration::DesktopIntegration(
    AppServices& services, std::unique_ptr<InstanceChannel> channel, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_channel(std::move(channel))
    , m_links(services.context, [&services] { return services.shell->screenOnDisplay(); })
    , m_announced(AnnouncedEpisodes::pathIn(services.config.dataDir()))
{
    if (m_channel)
        connect(m_channel.get(), &InstanceChannel::received, this, &DesktopIntegration::handOverReceived);

    m_timer.setTimerType(Qt::VeryCoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, &DesktopIntegration::checkNow);
    const DesktopSettings& settings = services.desktopSettings;
    connect(&settings, &DesktopSettings::newEpisodeCheckChanged, this, &DesktopIntegration::scheduleChecks);
    connect(
        &settings, &DesktopSettings::checkIntervalMinutesChanged, this, &DesktopIntegration::scheduleChecks);
    scheduleChecks();
}

// Defaulted here because the unique_ptr members need complete types to delete, and the header only
// forward-declares them.
DesktopIntegration::~DesktopIntegration() = default;

void DesktopIntegration::setWindow(QQuickWindow* window)
{
    m_window = window;
    m_ready = true;
    // The exchange empties the queue before the loop runs and m_ready is already set, so a request
    // arriving meanwhile is taken directly and the list being walked does not change.
    for (const LaunchRequest& request : std::exchange(m_waiting, {}))
        take(request);
}

void DesktopIntegration::openLinks(const QList<TavloraLink>& links) const
{
    for (const TavloraLink& link : links)
        m_links.open(link);
}

void DesktopIntegration::handOverReceived(const QJsonObject& message)
{
    QString error;
    const std::optional<LaunchRequest> request = LaunchRequest::fromJson(message, &error);
    if (!request) {
        qCWarning(lcApp).noquote() << "A later start's request was refused:" << error;
        return;
    }
    qCInfo(lcApp) << "A later start handed its request over";
    // The socket answers from the start on; the window may still be in the making.
    if (m_ready)
        take(*request);
    else
        m_waiting.append(*request);
}

void DesktopIntegration::take(const LaunchRequest& request)
{
    raiseWindow();
    openLinks(request.links);
    if (!request.notification.isEmpty())
        m_services.push.open(request.notification);
}

void DesktopIntegration::scheduleChecks()
{
    const DesktopSettings& settings = m_services.desktopSettings;
    if (!settings.newEpisodeCheck()) {
        m_timer.stop();
        return;
    }
    // Starting a running timer restarts its count: going from 60 to 30 minutes after 20 have
    // passed puts the next check 30 minutes from now, not 10.
    m_timer.start(std::chrono::minutes(settings.checkIntervalMinutes()));
}

void DesktopIntegration::checkNow()
{
    if (!m_check) {
        // Built on the first timeout and kept, so `opened` is connected once. The check holds a
        // reference to the notifications object, which must therefore exist first and, being
        // declared earlier, is destroyed later.
        m_notifications = std::make_unique<DesktopNotifications>();
        m_check = std::make_unique<NewEpisodeCheck>(m_services.preferences, m_services.library,
            m_services.api, m_services.images, *m_notifications, m_announced);
        connect(m_check.get(), &NewEpisodeCheck::opened, this, [this](const QJsonObject& payload) {
            raiseWindow();
            m_services.push.open(payload);
        });
    }
    m_check->run();
}

void DesktopIntegration::raiseWindow() const
{
    if (!m_window)
        return;
    // Clears just the minimised bit, so a maximised or full-screen window keeps that state.
    m_window->setWindowStates(m_window->windowStates() & ~Qt::WindowMinimized);
    m_window->raise();
    m_window->requestActivate();
}
