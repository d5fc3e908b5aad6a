#include "app/desktop/BackgroundCheck.h"

#include "app/desktop/NewEpisodeCheck.h"
#include "core/AnnouncedEpisodes.h"
#include "core/Config.h"
#include "core/DesktopSettings.h"
#include "core/LogCategories.h"
#include "core/Preferences.h"
#include "library/LibraryDatabase.h"
#include "platform/DesktopNotifications.h"
#include "platform/ImageLoader.h"
#include "platform/InstanceChannel.h"
#include "protocol/Api.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTimer>

namespace {

// The payload in a file only its owner reads, in the runtime folder (gone at log-out); the client
// it is handed to reads it at its start.
QString writePayload(const QJsonObject& payload)
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    QTemporaryFile file(QDir(runtime).filePath(QStringLiteral("tavlora-notification-XXXXXX.json")));
    file.setAutoRemove(false);
    if (!file.open()) {
        qCWarning(lcPush).noquote() << "Cannot keep the notification for the client:" << file.errorString();
        return {};
    }
    file.write(QJsonDocument(payload).toJson(QJsonDocument::Compact));
    return file.fileName();
}

} // namespace

int runBackgroundCheck(const Config& config, const QStringList& relaunchArguments)
{
    if (InstanceChannel::isRunning(InstanceChannel::socketPathFor(config.dataDir()))) {
        qCInfo(lcPush) << "The client runs and looks for new episodes itself";
        return 0;
    }
    const DesktopSettings settings(DesktopSettings::pathIn(config.dataDir()));
    if (!settings.newEpisodeCheck()) {
        qCInfo(lcPush) << "The new-episode check is switched off in the settings";
        return 0;
    }

    const Preferences preferences(config.preferencesPath());
    const LibraryDatabase library(config.libraryPath());
    QNetworkAccessManager network;
    Api api(&network, config);
    ImageLoader images(&network, QDir(config.dataDir()).filePath(QStringLiteral("images")));
    DesktopNotifications notifications;
    AnnouncedEpisodes announced(AnnouncedEpisodes::pathIn(config.dataDir()));
    NewEpisodeCheck check(preferences, library, api, images, notifications, announced);

    const auto quitWhenSettled = [&check] {
        if (!check.running() && check.openNotifications() == 0)
            QCoreApplication::quit();
    };
    QObject::connect(&check, &NewEpisodeCheck::finished, &check, quitWhenSettled);
    QObject::connect(&check, &NewEpisodeCheck::notificationEnded, &check, quitWhenSettled);
    QObject::connect(&check, &NewEpisodeCheck::opened, &check,
        [&relaunchArguments](const QJsonObject& payload, const QString& activationToken) {
            const QString file = writePayload(payload);
            if (file.isEmpty())
                return;
            const QStringList arguments
                = relaunchArguments + QStringList { QStringLiteral("--notify"), file };
            qCInfo(lcPush) << "The user opened a notification: starting the client";
            // The client outlives this check: it keeps none of its channels, which end with it.
            QProcess child;
            child.setProgram(QCoreApplication::applicationFilePath());
            child.setArguments(arguments);
            child.setStandardInputFile(QProcess::nullDevice());
            child.setStandardOutputFile(QProcess::nullDevice());
            child.setStandardErrorFile(QProcess::nullDevice());
            // The desktop lets the new window to the front with the token the notification server
            // sent with the action (Wayland's and X11's ways of starting an application).
            if (!activationToken.isEmpty()) {
                QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
                environment.insert(QStringLiteral("XDG_ACTIVATION_TOKEN"), activationToken);
                environment.insert(QStringLiteral("DESKTOP_STARTUP_ID"), activationToken);
                child.setProcessEnvironment(environment);
            }
            if (!child.startDetached())
                qCWarning(lcPush) << "Cannot start the client for the notification";
        });
    // Notifications nobody took or closed stay with the desktop; the check does not wait longer.
    QTimer::singleShot(
        std::chrono::minutes(kWaitMinutes), QCoreApplication::instance(), &QCoreApplication::quit);

    check.run();
    const int status = QCoreApplication::exec();
    // A check that could not ask says so to the timer that ran it.
    return check.feedFailed() ? 1 : status;
}
