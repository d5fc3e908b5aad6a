/*
 * Two paths end in the same request: a token handed over by the platform, stored and sent unless
 * it equals the accepted one, and a launch check that resends the stored token once its stamp is
 * old enough. They share state through the preferences, and only the first path lets an answer
 * change the accepted token.
 */
#include "app/PushToken.h"

#include "core/LogCategories.h"
#include "core/PreferenceKeys.h"
#include "core/Preferences.h"
#include "protocol/AnswerReader.h"
#include "protocol/Api.h"
#include "protocol/ContentRequests.h"

#include <QDateTime>
#include <QJsonValue>
#include <QSysInfo>

namespace {
}

PushToken::PushToken(Preferences& preferences, Api& api, Clock clock, QString deviceModel,
    QString systemVersion, QObject* parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_api(api)
    , m_clock(std::move(clock))
    , m_deviceModel(std::move(deviceModel))
    , m_systemVersion(std::move(systemVersion))
{
}

QString PushToken::stringFromDeviceToken(const QByteArray& deviceToken)
{
    return QString::fromLatin1(deviceToken.toHex());
}

void PushToken::didRegisterWithDeviceToken(const QByteArray& deviceToken)
{
    const QString token = stringFromDeviceToken(deviceToken);
    // Stored before the comparison and whatever the request's outcome, so a later launch refresh
    // always resends the newest token.
    m_preferences.write(PreferenceKeys::userToken, token);
    const QJsonValue accepted = m_preferences.read(PreferenceKeys::notificationToken);
    if (accepted.isString() && accepted.toString() == token)
        return; // the server already has this one
    saveUserToken(token);
}

void PushToken::saveUserToken(const QString& token)
{
    send(token, true);
}

void PushToken::refreshAtLaunch()
{
    const double now = m_clock();
    QJsonValue stamp = m_preferences.read(PreferenceKeys::timeStamp);
    if (!stamp.isDouble()) {
        // First launch (or a stamp of the wrong kind, which reads as none).
        m_preferences.write(PreferenceKeys::timeStamp, now);
        stamp = now;
    }
    // The comparison is strict: with a stamp of 1000, a launch at 433000 sends nothing and one at
    // 433001 does. A first launch compares the stamp with itself, gets 0 and sends nothing.
    if (now - stamp.toDouble() > kRefreshIntervalSeconds) {
        // Restamped before the request and regardless of its result, so a failed refresh waits for
        // the next interval.
        m_preferences.write(PreferenceKeys::timeStamp, now);
        updateUserToken();
    }
}

void PushToken::updateUserToken()
{
    const QJsonValue token = m_preferences.read(PreferenceKeys::userToken);
    if (!token.isString())
        return;
    send(token.toString(), false);
}

void PushToken::send(const QString& token, bool recordAcceptance)
{
    qCDebug(lcPush) << (recordAcceptance ? "registering the device token" : "refreshing the device token");
    Api::JsonHandler onSuccess;
    if (recordAcceptance) {
        // The preferences outlive this object in the app; the context guards the capture anyway.
        onSuccess = [this, token](const QJsonObject& answer) {
            // Any other status leaves the old accepted token in place, so the next registration
            // with this token sends it again.
            if (answer::resultStatus(answer) == QStringLiteral("Done"))
                m_preferences.write(PreferenceKeys::notificationToken, token);
        };
    }
    m_api.send(
        requests::saveUsersToken(token, m_deviceModel, m_systemVersion), this, std::move(onSuccess), nullptr);
}

double PushToken::systemClock()
{
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

QString PushToken::currentDeviceModel()
{
    // The family ("debian", "windows", "android", "ios"), never a hardware identifier.
    return QSysInfo::productType();
}

QString PushToken::currentSystemVersion()
{
    return QSysInfo::productVersion();
}
