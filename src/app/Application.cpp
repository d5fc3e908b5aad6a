#include "app/Application.h"

#include "app/AppDelegate.h"
#include "app/PushToken.h"
#include "app/core/Config.h"
#include "app/core/Preferences.h"
#include "app/core/Router.h"
#include "app/menu/MenuTableViewController.h"
#include "app/startup/FirstFrameProbe.h"
#include "app/startup/FontWarmUp.h"
#include "app/startup/WindowReveal.h"
#include "app/tour/Tour.h"
#include "app/ui/QmlShell.h"
#include "app/ui/ScreenContext.h"
#include "app/ui/ScreenFactory.h"
#include "library/LibraryDatabase.h"
#include "platform/DesktopCastSender.h"
#include "platform/DesktopPushService.h"
#include "platform/ImageLoader.h"
#include "platform/NetworkConnectivity.h"
#include "protocol/Api.h"

#include <QCommandLineParser>
#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

#include <optional>

namespace {
const QString kTourOption = QStringLiteral("tour");
const QUrl kWindowQml(QStringLiteral("qrc:/Tavlora/Main.qml"));
// How long the window may wait for its first screen's content before it shows without it.
constexpr std::chrono::milliseconds kRevealGrace { 150 };

// Runs the event loop until the component has finished loading (or failed to).
void waitUntilLoaded(QQmlComponent& component)
{
    if (!component.isLoading())
        return;
    QEventLoop loop;
    QObject::connect(&component, &QQmlComponent::statusChanged, &loop, &QEventLoop::quit);
    loop.exec();
}

bool wantsTour(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--tour" || arg.startsWith("--tour="))
            return true;
    }
    return false;
}
} // namespace

// Declared in the order they must be created; destroyed in reverse. The QML engine is the one
// exception: it is made before the others and handed in, so that it can start on the window early.
struct Application::Services {
    Services(const Config& c, std::unique_ptr<QQmlEngine> qmlEngine)
        : config(c)
        , preferences(config.preferencesPath())
        , library(config.libraryPath())
        , api(&network, config.contentBase(), config.communityBase(), config.communityRoot())
        , images(&network, QDir(config.dataDir()).filePath(QStringLiteral("images")))
        , pushToken(preferences, api, &PushToken::systemClock, PushToken::currentDeviceModel(),
              PushToken::currentSystemVersion())
        , delegate(preferences, library, router, push, cast)
        , factory(&context)
        , engine(std::move(qmlEngine))
    {
    }

    Config config;
    Preferences preferences;
    const LibraryDatabase library;
    Router router;
    QNetworkAccessManager network;
    Api api;
    NetworkConnectivity connectivity;
    ImageLoader images;
    DesktopPushService push;
    DesktopCastSender cast;
    PushToken pushToken;
    AppDelegate delegate;
    ScreenContext context;
    ScreenFactory factory;
    // Screens reach the shell and the router while they are destroyed, and the window's bindings
    // read the shell and the menu: the window goes first, then the menu, then the shell.
    std::unique_ptr<QmlShell> shell;
    std::unique_ptr<MenuTableViewController> menu;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QObject> window;
    std::unique_ptr<Tour> tour;
};

void Application::prepareEnvironment(int argc, char** argv)
{
    const bool headless
        = qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (wantsTour(argc, argv) && headless && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QmlShell::setUpQuick();
}

Application::Application(QObject* parent)
    : QObject(parent)
{
}

Application::~Application() = default;

int Application::run(QGuiApplication& app)
{
    QCoreApplication::setApplicationName(QStringLiteral("Tavlora"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Tavlora, the anime client"));
    parser.addHelpOption();
    Config::addOptions(parser);
    parser.addOption(QCommandLineOption(kTourOption,
        QStringLiteral(
            "Visit every screen, save one PNG per screen and a contact sheet into DIR, then quit."),
        QStringLiteral("DIR")));
    parser.process(app);

    QString error;
    const std::optional<Config> config
        = Config::load(parser, QProcessEnvironment::systemEnvironment(), &error);
    if (!config) {
        qCritical().noquote() << error;
        return 2;
    }
    if (!QDir().mkpath(config->dataDir())) {
        qCritical().noquote() << "Cannot create the data folder" << config->dataDir();
        return 2;
    }

    // Two things run beside the services below: the fonts are read on a helper thread, and the
    // engine, made first, reads the window's QML on its loader thread.
    const FontWarmUp fonts;
    // A plain engine: the client uses no file selectors, which would look for a variant of
    // every file and picture the views load.
    auto engine = std::make_unique<QQmlEngine>();
    QObject::connect(engine.get(), &QQmlEngine::quit, &app, &QCoreApplication::quit);
    QObject::connect(engine.get(), &QQmlEngine::exit, &app, &QCoreApplication::exit);
    QQmlComponent windowPreload(engine.get());
    windowPreload.loadUrl(kWindowQml, QQmlComponent::Asynchronous);

    m_services = std::make_unique<Services>(*config, std::move(engine));
    Services& s = *m_services;
    s.shell = std::make_unique<QmlShell>(s.engine.get());

    s.context.preferences = &s.preferences;
    s.context.library = &s.library;
    s.context.api = &s.api;
    s.context.connectivity = &s.connectivity;
    s.context.shell = s.shell.get();
    s.context.router = &s.router;
    s.context.config = &s.config;
    s.context.factory = &s.factory;
    s.context.images = &s.images;
    registerScreens(s.factory);
    s.menu = std::make_unique<MenuTableViewController>(s.context);

    // Start-up, in the delegate's order; the token refresh is its last step.
    QObject::connect(&s.delegate, &AppDelegate::startupFinished, &s.pushToken, &PushToken::refreshAtLaunch);
    QObject::connect(
        &s.push, &PushService::tokenReceived, &s.pushToken, &PushToken::didRegisterWithDeviceToken);
    QObject::connect(
        &s.push, &PushService::notificationReceived, &s.delegate, &AppDelegate::remoteNotificationReceived);
    QObject::connect(
        &app, &QGuiApplication::applicationStateChanged, &s.delegate, &AppDelegate::applicationStateChanged);
    s.delegate.setRebuildHierarchy(
        [&s] { s.shell->installRoot(s.factory.create(ScreenFactory::homeIdentifier())); });
    s.delegate.launchFinished();

    // QML only borrows the shell and the menu.
    QQmlEngine::setObjectOwnership(s.shell.get(), QQmlEngine::CppOwnership);
    QQmlEngine::setObjectOwnership(s.menu.get(), QQmlEngine::CppOwnership);

    // The first screen is made and loaded while the loader thread is still reading the window's
    // QML, and the wait for that runs the event loop: the screen's first request is sent, and
    // often answered, before the window exists. The reveal watches it from here on.
    auto* reveal = new WindowReveal(s.shell.get(), kRevealGrace, s.shell.get());
    std::unique_ptr<Screen> first = s.factory.create(ScreenFactory::homeIdentifier());
    first->load();
    waitUntilLoaded(windowPreload);
    s.window.reset(windowPreload.createWithInitialProperties({
        { QStringLiteral("shell"), QVariant::fromValue(s.shell.get()) },
        { QStringLiteral("menu"), QVariant::fromValue(s.menu.get()) },
        // Shown by the reveal, once the first screen has something to show.
        { QStringLiteral("visible"), false },
    }));
    auto* window = qobject_cast<QQuickWindow*>(s.window.get());
    if (!window) {
        qCritical().noquote() << "Cannot build the window:" << windowPreload.errorString();
        return 1;
    }
    s.shell->attachWindow(window);
    FirstFrameProbe::fromEnvironment(window); // the start-up benchmark's report, when it asks
    s.shell->replaceFront(std::move(first));
    reveal->attach(window);

    if (parser.isSet(kTourOption)) {
        s.tour = std::make_unique<Tour>(s.context, *s.shell, s.images, window, parser.value(kTourOption));
        addTourSteps(*s.tour);
        QObject::connect(
            s.tour.get(), &Tour::finished, &app, [](bool ok) { QCoreApplication::exit(ok ? 0 : 1); });
        s.tour->start();
    }
    return app.exec();
}
