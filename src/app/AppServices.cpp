#include "app/AppServices.h"
#include "app/ScreenRegistry.h"
#include "menu/FrontScreens.h"
#include "ui/Navigation.h"

#include "platform/MpvPlayer.h"
#include "platform/cast/AvahiCastDiscovery.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>

AppServices::AppServices(const Config& c, std::unique_ptr<QQmlEngine> qmlEngine)
    : config(c)
    , preferences(config.preferencesPath())
    , desktopSettings(DesktopSettings::pathIn(config.dataDir()))
    , library(config.libraryPath())
    , watchState(QDir(config.dataDir()).filePath(QStringLiteral("watchState.sqlite")))
    , api(&network, config)
    , images(&network, QDir(config.dataDir()).filePath(QStringLiteral("images")))
    , pushToken(preferences, api, &PushToken::systemClock, PushToken::currentDeviceModel(),
          PushToken::currentSystemVersion())
    , delegate(preferences, library, router, push, cast)
    , factory(&context)
    , engine(std::move(qmlEngine))
    , shell(std::make_unique<QmlShell>(engine.get()))
{
    // One time limit for the commands (the Api takes it from the configuration) and the
    // player's streams.
    MpvPlayer::setNetworkTimeout(config.requestTimeoutSeconds());
    context.preferences = &preferences;
    context.library = &library;
    context.api = &api;
    context.connectivity = &connectivity;
    context.shell = shell.get();
    context.router = &router;
    context.config = &config;
    context.factory = &factory;
    context.images = &images;
    context.cast = &cast;
    context.desktop = &desktopSettings;
    context.watchState = &watchState;
    context.nowPlaying = &nowPlaying;
    registerScreens(factory);
    menu = std::make_unique<SideMenuScreen>(context); // MenuTableViewController

    // The delegate hears the push service's notifications itself; the token refresh is the
    // start-up's last step.
    QObject::connect(&delegate, &AppDelegate::startupFinished, &pushToken, &PushToken::refreshAtLaunch);
    QObject::connect(&push, &PushService::tokenReceived, &pushToken, &PushToken::didRegisterWithDeviceToken);
    QObject::connect(
        qGuiApp, &QGuiApplication::applicationStateChanged, &delegate, &AppDelegate::applicationStateChanged);
    // Receivers named in the configuration are always offered; a session that ends by a fault
    // says why.
    cast.setConfiguredDevices(config.castDevices());
    cast.setDiscovery(std::make_unique<AvahiCastDiscovery>());
    QObject::connect(&cast, &DesktopCastSender::faulted, shell.get(), [this](const QString& message) {
        shell->banner(Shell::Banner { QString(), message, Shell::Banner::Style::Error, 4 });
    });
    // An episode played to its end on the receiver offers the next one there as the player does:
    // the remote comes up with the card, and goes while the next episode's source is resolved.
    QObject::connect(&cast, &CastSender::mediaFinished, shell.get(), [this] {
        shell->upNext().videoEnded();
        if (shell->upNext().cardShown())
            cast.showControls();
    });
    QObject::connect(&shell->upNext(), &UpNext::starting, &cast, &DesktopCastSender::hideControls);
    QObject::connect(&cast, &CastSender::sessionChanged, shell.get(), [this](bool open) {
        if (!open && !shell->videoPlaying())
            shell->upNext().clear();
    });
    connectDesktopPlayer();
    delegate.setRebuildHierarchy([this] { navigation::installRoot(context, homeScreenIdentifier()); });

    // QML only borrows the shell and the menu.
    QQmlEngine::setObjectOwnership(shell.get(), QQmlEngine::CppOwnership);
    QQmlEngine::setObjectOwnership(menu.get(), QQmlEngine::CppOwnership);
    QQmlEngine::setObjectOwnership(&cast, QQmlEngine::CppOwnership);
}

void AppServices::connectDesktopPlayer()
{
    QObject::connect(shell.get(), &QmlShell::videoPlayerChanged, &nowPlaying,
        [this] { nowPlaying.setLocalPlayer(shell->videoPlayer()); });
    QObject::connect(&nowPlaying, &MediaSession::closeRequested, shell.get(), &QmlShell::requestVideoClose);
    // The desktop's "next" button: on while the video on display has a next episode, and plays
    // it as the card's "play now" does.
    UpNext& upNext = shell->upNext();
    QObject::connect(&upNext, &UpNext::availableChanged, &nowPlaying,
        [this, &upNext] { nowPlaying.setNextAvailable(upNext.available()); });
    QObject::connect(&nowPlaying, &MediaSession::nextRequested, &upNext, &UpNext::playNext);
}

void AppServices::connectDesktopBus()
{
    if (mpris)
        return;
    const QDBusConnection bus = QDBusConnection::sessionBus();
    mpris = std::make_unique<MprisService>(nowPlaying, bus);
    screenSaver = std::make_unique<ScreenSaverInhibitor>(nowPlaying, bus);
    // Quitting waits for the answer to the desktop to go out.
    QObject::connect(
        mpris.get(), &MprisService::quitRequested, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    // On unless the desktop switch turns it off; the switch takes effect at once.
    mpris->setEnabled(desktopSettings.mpris());
    QObject::connect(&desktopSettings, &DesktopSettings::mprisChanged, mpris.get(), &MprisService::setEnabled);
}

AppServices::~AppServices()
{
    // Screens a stack discarded go after the current event; if the loop has ended since, they go
    // here, while the shell and the services they tell on their way out are still there.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    soak.reset();
    tour.reset();
    window.reset();
    menu.reset();
    shell.reset();
}
