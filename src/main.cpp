#include "app/AppDelegate.h"
#include "app/Config.h"
#include "app/Preferences.h"
#include "app/Router.h"
#include "library/LibraryDatabase.h"
#include "platform/DesktopCastSender.h"
#include "platform/DesktopPushService.h"

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(TavloraPlugin)

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tavlora"));

    QCommandLineParser parser;
    parser.addHelpOption();
    Config::addOptions(parser);
    parser.process(app);
    QString error;
    const std::optional<Config> config = Config::load(parser, QProcessEnvironment::systemEnvironment(), &error);
    if (!config) {
        qCritical().noquote() << error;
        return 2;
    }
    if (!QDir().mkpath(config->dataDir())) {
        qCritical().noquote() << "Cannot create the data folder" << config->dataDir();
        return 2;
    }

    Preferences preferences(config->preferencesPath());
    const LibraryDatabase library(config->libraryPath());
    Router router;
    DesktopPushService push;
    DesktopCastSender cast;
    AppDelegate delegate(preferences, library, router, push, cast);
    QObject::connect(&app, &QGuiApplication::applicationStateChanged, &delegate, &AppDelegate::applicationStateChanged);
    delegate.launchFinished();

    QQmlApplicationEngine engine;
    engine.load(QUrl(QStringLiteral("qrc:/Tavlora/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    return app.exec();
}
