#pragma once

#include "app/AppDelegate.h"
#include "app/PushToken.h"
#include "core/Config.h"
#include "core/DesktopSettings.h"
#include "core/Preferences.h"
#include "core/Router.h"
#include "menu/SideMenuScreen.h"
#include "app/soak/Soak.h"
#include "app/tour/Tour.h"
#include "ui/QmlShell.h"
#include "ui/ScreenContext.h"
#include "ui/ScreenFactory.h"
#include "library/LibraryDatabase.h"
#include "library/WatchStateStore.h"
#include "platform/DesktopCastSender.h"
#include "platform/DesktopPushService.h"
#include "platform/ImageLoader.h"
#include "platform/NetworkConnectivity.h"
#include "platform/desktop/MediaSession.h"
#include "platform/desktop/MprisService.h"
#include "platform/desktop/ScreenSaverInhibitor.h"
#include "protocol/Api.h"

#include <QNetworkAccessManager>
#include <QQmlEngine>

#include <memory>

// Every long-lived object of the client and how they are connected: the services, the screen
// context and factory, the shell and the side menu, and the signals between them (push
// notifications and tokens, the application state, the delegate's start-up). The window and the
// tour are added on top by Application; tests build this alone to check the wiring itself.
//
// Declared in the order they must be created; destroyed in reverse. The QML engine is made
// before the others and handed in, so that it can start on the window early.
class AppServices final {
    Q_DISABLE_COPY_MOVE(AppServices)

public:
    AppServices(const Config& config, std::unique_ptr<QQmlEngine> engine);
    ~AppServices();

    // The desktop's media-player interface and screen-saver hold on the session bus. Connecting
    // to the bus and taking the name are round trips the first frame need not wait for.
    void connectDesktopBus();

    Config config;
    Preferences preferences;
    DesktopSettings desktopSettings;
    const LibraryDatabase library;
    // Kept past the window, so the player's last save on the way out reaches it.
    WatchStateStore watchState;
    Router router;
    QNetworkAccessManager network;
    Api api;
    NetworkConnectivity connectivity;
    ImageLoader images;
    DesktopPushService push;
    DesktopCastSender cast;
    // What plays now (the window's player, or the receiver), for the desktop: its media-player
    // interface and its screen saver follow it.
    MediaSession nowPlaying { &cast };
    // On the session bus from connectDesktopBus(), once the window's first frame is out.
    std::unique_ptr<MprisService> mpris;
    std::unique_ptr<ScreenSaverInhibitor> screenSaver;
    PushToken pushToken;
    AppDelegate delegate;
    ScreenContext context;
    ScreenFactory factory;
    // Screens reach the shell and the router while they are destroyed, and the window's bindings
    // read the shell and the menu: the window goes first, then the menu, then the shell.
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QmlShell> shell;
    std::unique_ptr<SideMenuScreen> menu;
    std::unique_ptr<QObject> window;
    std::unique_ptr<Tour> tour;
    std::unique_ptr<Soak> soak;

private:
    void connectDesktopPlayer();
};
