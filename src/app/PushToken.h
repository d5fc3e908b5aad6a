#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class Api;
class Preferences;

// Keeps the content server informed of this device's push token: once per new token the
// platform hands over, and again every five days at launch. All of it runs as background
// requests: no overlay, no alert, failures ignored.
class PushToken final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PushToken)

public:
    // Seconds since 1970, with fraction.
    using Clock = std::function<double()>;

    // `deviceModel` is the model family the platform reports, `systemVersion` the system's
    // version string; both travel with every registration.
    PushToken(Preferences& preferences, Api& api, Clock clock, QString deviceModel, QString systemVersion,
        QObject* parent = nullptr);

    // Token bytes as text: two lowercase hexadecimal digits per byte, no separators.
    [[nodiscard]] static QString stringFromDeviceToken(const QByteArray& deviceToken);

    // The platform's successful push registration (connect PushService::tokenReceived here):
    // stores the text as `userToken` and sends it unless the server already accepted it.
    void didRegisterWithDeviceToken(const QByteArray& deviceToken);
    // Sends `saveUsersToken`; a "Done" answer records the token as `notificationToken`.
    void saveUserToken(const QString& token);
    // The last start-up step: first launch stamps `timeStamp`; a launch more than five days after
    // the stamp restamps it and runs updateUserToken().
    void refreshAtLaunch();
    // Sends the stored `userToken` again, answer ignored; nothing when there is no token yet.
    void updateUserToken();
    static constexpr double kRefreshIntervalSeconds = 432000; // five days

    // The real clock and this machine's descriptions, for the app's wiring.
    [[nodiscard]] static double systemClock();
    [[nodiscard]] static QString currentDeviceModel();
    [[nodiscard]] static QString currentSystemVersion();

private:
    void send(const QString& token, bool recordAcceptance);

    Preferences& m_preferences;
    Api& m_api;
    Clock m_clock;
    QString m_deviceModel;
    QString m_systemVersion;
};
