#include "core/NotificationRoute.h"

#include "core/LogCategories.h"
#include "core/Router.h"

#include <array>

namespace {

// A missing field, a null or a number is not a string, so it does not count as empty: "" stops a
// notification, 7 does not.
bool isEmptyString(const QJsonValue& value)
{
    return value.isString() && value.toString().isEmpty();
}
bool isString(const QJsonValue& value, QLatin1String text)
{
    return value.isString() && value.toString() == text;
}

// Payload field -> routing key. `otherURL` is optional: it is passed on but not tested.
constexpr std::array<std::pair<QLatin1String, QLatin1String>, 8> kEpisodeFields { {
    { QLatin1String("id"), QLatin1String("epid") },
    { QLatin1String("animeID"), QLatin1String("animeID") },
    { QLatin1String("animeName"), QLatin1String("animeName") },
    { QLatin1String("hdURl"), QLatin1String("hdURl") },
    { QLatin1String("image170"), QLatin1String("image170") },
    { QLatin1String("epName"), QLatin1String("epName") },
    { QLatin1String("otherURL"), QLatin1String("otherURL") },
    { QLatin1String("sdURl"), QLatin1String("sdURl") },
} };

} // namespace

QString emptyEpisodeField(const QJsonObject& aps)
{
    for (const auto& field : kEpisodeFields) {
        if (field.first != QLatin1String("otherURL") && isEmptyString(aps.value(field.first)))
            return field.first;
    }
    return {};
}

QString routeNotification(const QJsonObject& payload, Router& router, QObject* sender)
{
    const QJsonObject aps = payload.value(QLatin1String("aps")).toObject();
    const QJsonValue type = aps.value(QLatin1String("type"));

    if (isString(type, QLatin1String("ep"))) {
        if (const QString empty = emptyEpisodeField(aps); !empty.isEmpty()) {
            qCInfo(lcApp).noquote() << "Episode notification ignored: empty" << empty;
            return {};
        }
        QVariantMap userInfo;
        for (const auto& [field, key] : kEpisodeFields) {
            const QJsonValue value = aps.value(field);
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
