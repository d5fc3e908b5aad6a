#include "app/AppDelegate.h"

#include "app/core/PreferenceKeys.h"
#include "app/core/Preferences.h"
#include "app/core/Router.h"
#include "library/LibraryDatabase.h"
#include "platform/CastSender.h"
#include "platform/PushService.h"

#include <QGuiApplication>
#include <QLoggingCategory>

#include <array>

namespace {
Q_LOGGING_CATEGORY(lcApp, "tavlora.app")

bool isEmptyString(const QJsonValue& value)
{
    return value.isString() && value.toString().isEmpty();
}
bool isString(const QJsonValue& value, QLatin1String text)
{
    return value.isString() && value.toString() == text;
}
} // namespace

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
    connect(&m_push, &PushService::notificationReceived, this, &AppDelegate::remoteNotificationReceived);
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

QString AppDelegate::routeNotification(const QJsonObject& payload, Router& router, QObject* sender)
{
    const QJsonObject aps = payload.value(QLatin1String("aps")).toObject();
    const QJsonValue type = aps.value(QLatin1String("type"));

    if (isString(type, QLatin1String("ep"))) {
        // Payload field -> routing key. `otherURL` is optional: it is passed on but not tested.
        static constexpr std::array<std::pair<QLatin1String, QLatin1String>, 8> fields { {
            { QLatin1String("id"), QLatin1String("epid") },
            { QLatin1String("animeID"), QLatin1String("animeID") },
            { QLatin1String("animeName"), QLatin1String("animeName") },
            { QLatin1String("hdURl"), QLatin1String("hdURl") },
            { QLatin1String("image170"), QLatin1String("image170") },
            { QLatin1String("epName"), QLatin1String("epName") },
            { QLatin1String("otherURL"), QLatin1String("otherURL") },
            { QLatin1String("sdURl"), QLatin1String("sdURl") },
        } };
        QVariantMap userInfo;
        for (const auto& [field, key] : fields) {
            const QJsonValue value = aps.value(field);
            if (field != QLatin1String("otherURL") && isEmptyString(value)) {
                qCInfo(lcApp).noquote() << "Episode notification ignored: empty" << field;
                return {};
            }
            if (!value.isUndefined())
                userInfo.insert(key, value.toVariant());
        }
        router.post(Router::openEPview, sender, userInfo);
        return Router::openEPview;
    }

    if (isString(type, QLatin1String("news"))) {
        const QJsonValue newsID = aps.value(QLatin1String("newsID"));
        const QJsonValue newsTitle = aps.value(QLatin1String("newsTitle"));
        if (isEmptyString(newsID) || isEmptyString(newsTitle)) {
            qCInfo(lcApp) << "News notification ignored: empty id or title";
            return {};
        }
        QVariantMap userInfo;
        if (!newsID.isUndefined())
            userInfo.insert(QStringLiteral("newsID"), newsID.toVariant());
        if (!newsTitle.isUndefined())
            userInfo.insert(QStringLiteral("newsTitle"), newsTitle.toVariant());
        router.post(Router::openNewsview, sender, userInfo);
        return Router::openNewsview;
    }

    qCInfo(lcApp) << "Notification of unknown type ignored:" << type;
    return {};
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
