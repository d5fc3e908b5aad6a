#include "app/AppDelegate.h"

#include "core/LogCategories.h"
#include "core/NotificationRoute.h"
#include "core/PreferenceKeys.h"
#include "core/Preferences.h"
#include "core/Router.h"
#include "library/LibraryDatabase.h"
#include "platform/CastSender.h"
#include "platform/PushService.h"

#include <QGuiApplication>

AppDelegate::AppDelegate(Preferences& preferences, const LibraryDatabase& library, Router& router,
    PushService& push, CastSender& cast, QObject* parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_library(library)
    , m_router(router)
    , m_push(push)
    , m_cast(cast)
    , m_isActive([] { return QGuiApplication::applicationState() == Qt::ApplicationActive; })
{
    // The one place the push service's notifications are heard: a payload handled twice would
    // open its screen twice.
    connect(&m_push, &PushService::notificationReceived, this, &AppDelegate::remoteNotificationReceived);
    connect(&m_push, &PushService::notificationOpened, this, &AppDelegate::notificationOpened);
}

bool AppDelegate::launchFinished(const QJsonObject& launchPayload)
{
    // The navigation-bar look and the audio session belong to the shell and the player.
    m_preferences.write(PreferenceKeys::layoutLogUnsatisfiable, false);
    if (!launchPayload.isEmpty())
        m_preferences.write(PreferenceKeys::userINFO, launchPayload); // the home feed routes it
    m_library.CreateDBAndTables();
    m_push.registerForNotifications();
    m_cast.setup(kCastReceiverAppId);
    emit startupFinished();
    return true;
}

void AppDelegate::remoteNotificationReceived(const QJsonObject& payload)
{
    if (m_isActive && m_isActive()) {
        // A notification in the foreground resets the screens instead of opening its target.
        if (m_rebuildHierarchy)
            m_rebuildHierarchy();
        return;
    }
    routeNotification(payload, m_router, this);
}

void AppDelegate::notificationOpened(const QJsonObject& payload)
{
    routeNotification(payload, m_router, this);
}

void AppDelegate::applicationStateChanged(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationInactive)
        willResignActive();
}

void AppDelegate::willResignActive()
{
    m_push.setBadgeNumber(0);
}
