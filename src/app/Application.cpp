#include "app/Application.h"

#include "app/AppServices.h"
#include "app/desktop/BackgroundCheck.h"
#include "app/desktop/DesktopIntegration.h"
#include "app/soak/LiveObjects.h"
#include "app/soak/Soak.h"
#include "app/startup/AllocatorTuning.h"
#include "app/startup/FirstFrameProbe.h"
#include "app/startup/StartUpWarmUp.h"
#include "app/startup/WindowReveal.h"
#include "app/tour/AccountTourSteps.h"
#include "core/AppIdentity.h"
#include "core/LaunchRequest.h"
#include "core/LogCategories.h"
#include "menu/FrontScreens.h"
#include "platform/InstanceChannel.h"
#include "platform/VideoSurface.h"
#include "platform/WindowState.h"

#include <QCommandLineParser>
#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QIcon>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>

#include <optional>

namespace {
const QString kTourOption = QStringLiteral("tour");
const QString kSoakOption = QStringLiteral("soak");
const QString kTourEmailOption = QStringLiteral("tour-email");
const QString kTourPasswordOption = QStringLiteral("tour-password");
const QString kCheckNewOption = QStringLiteral("check-new");
const QString kNotifyOption = QStringLiteral("notify");
const QUrl kWindowQml(QStringLiteral("qrc:/qt-project.org/imports/Tavlora/Ui/Main.qml"));
// How long the window may wait for its first screen's content before it shows without it.
constexpr std::chrono::milliseconds kRevealGrace { 150 };
// At the latest this long into the start the desktop's parts are set up, drawn or not.
constexpr std::chrono::milliseconds kDesktopGrace { 2000 };

// Runs the event loop until the component has finished loading (or failed to).
void waitUntilLoaded(QQmlComponent& component)
{
    if (!component.isLoading())
        return;
    QEventLoop loop;
    QObject::connect(&component, &QQmlComponent::statusChanged, &loop, &QEventLoop::quit);
    loop.exec();
}

// The application icon at the sizes the executable carries in its resources.
QIcon applicationIcon()
{
    QIcon icon;
    for (int size : { 16, 32, 48, 64, 128, 256 })
        icon.addFile(QStringLiteral(":/Tavlora/icon/%1x%1/tavlora.png").arg(size), QSize(size, size));
    return icon;
}

bool hasOption(int argc, char** argv, const QByteArray& name)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--" + name || arg.startsWith("--" + name + '='))
            return true;
    }
    return false;
}

// The tour and the soak run draw offscreen, and the help text needs no window at all, so none
// should fail for want of a display.
bool needsNoDisplay(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "-h" || arg == "-?")
            return true;
    }
    return hasOption(argc, argv, "tour") || hasOption(argc, argv, "soak") || hasOption(argc, argv, "help")
        || hasOption(argc, argv, "help-all");
}
} // namespace

void Application::prepareEnvironment(int argc, char** argv)
{
    const bool headless
        = qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (needsNoDisplay(argc, argv) && headless && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The soak run counts the live objects, so it must see them made.
    if (hasOption(argc, argv, "soak"))
        liveObjects::install();
    QmlShell::setUpQuick();
}

bool Application::wantsNoWindow(int argc, char** argv)
{
    return hasOption(argc, argv, "check-new");
}

// Claims the data folder's socket, or hands `request` to the client that holds it. Gives the
// exit code when this start is to end here.
static std::optional<int> claimOrHandOver(InstanceChannel& channel, const LaunchRequest& request)
{
    QString error;
    // A client that starts or ends at the same moment may take or free the socket meanwhile.
    for (int attempt = 0; attempt < 3; ++attempt) {
        switch (InstanceChannel::handOver(channel.socketPath(), request.toJson(), &error)) {
        case InstanceChannel::HandOver::Delivered:
            qCInfo(lcApp) << "Handed over to the running client";
            return 0;
        case InstanceChannel::HandOver::Failed:
            qCritical().noquote() << "tavlora:" << error;
            return 1;
        case InstanceChannel::HandOver::NoInstance:
            if (channel.listen(&error))
                return std::nullopt;
            break;
        }
    }
    // No socket to be had (no runtime folder, say): this client runs on its own.
    qCWarning(lcApp).noquote() << "Running without the single-instance socket:" << error;
    return std::nullopt;
}

Application::Application(QObject* parent)
    : QObject(parent)
{
}

Application::~Application() = default;

int Application::run(QCoreApplication& app)
{
    QCoreApplication::setApplicationName(appIdentity::kName);
    // The installed menu entry (data/desktop/): the desktop matches the window to it by this name.
    // The check without a window has no GUI application to give it to.
    if (qobject_cast<QGuiApplication*>(&app))
        QGuiApplication::setDesktopFileName(appIdentity::kDesktopEntry);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Tavlora, the anime client"));
    parser.addHelpOption();
    Config::addOptions(parser);
    parser.addOption(QCommandLineOption(kTourOption,
        QStringLiteral(
            "Visit every screen, save one PNG per screen and a contact sheet into DIR, then quit."),
        QStringLiteral("DIR")));
    parser.addOption(QCommandLineOption(kSoakOption,
        QStringLiteral("Run a long session in rounds (e.g. openings=300,lists=50,comments=30,playbacks=20,"
                       "palettes=10), print the figures after a warm-up and at the end, then quit."),
        QStringLiteral("PLAN")));
    parser.addOption(QCommandLineOption(kTourEmailOption,
        QStringLiteral("The account the tour signs in with (default: the demo account, %1).").arg(kTourEmail),
        QStringLiteral("address"), kTourEmail));
    parser.addOption(
        QCommandLineOption(kTourPasswordOption, QStringLiteral("Its password (default: the demo account's)."),
            QStringLiteral("password"), kTourPassword));
    parser.addOption(QCommandLineOption(kCheckNewOption,
        QStringLiteral("Look once for new episodes of the listed titles and announce them on the desktop, "
                       "without a window; does nothing while the client runs.")));
    parser.addOption(QCommandLineOption(kNotifyOption,
        QStringLiteral(
            "Open the pushed notification in FILE (its JSON, \"aps\" inside) as if the user had opened it."),
        QStringLiteral("FILE")));
    parser.addPositionalArgument(QStringLiteral("links"),
        QStringLiteral("tavlora://anime/<id> or tavlora://episode/<epID>?animeID=<id> links to open."),
        QStringLiteral("[links...]"));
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

    if (parser.isSet(kCheckNewOption)) {
        QStringList relaunch = app.arguments().mid(1);
        relaunch.removeAll(QStringLiteral("--check-new"));
        return runBackgroundCheck(*config, relaunch);
    }
    const std::optional<LaunchRequest> request
        = LaunchRequest::fromArguments(parser.positionalArguments(), parser.value(kNotifyOption), &error);
    if (!request) {
        qCritical().noquote() << "tavlora:" << error;
        return 2;
    }
    // The video player draws with OpenGL; the window's scene graph is chosen when it is made.
    VideoSurface::requestOpenGL();

    // Two things run beside the rest of the start: the fonts and the picture formats are read on
    // a helper thread, and the engine, made first, reads the window's QML on its loader thread.
    // Both start before the data folder's socket is claimed, which a second start that hands over
    // wastes.
    const StartUpWarmUp warmUp;
    // A plain engine: the client uses no file selectors, which would look for a variant of
    // every file and picture the views load.
    auto engine = std::make_unique<QQmlEngine>();
    QObject::connect(engine.get(), &QQmlEngine::quit, &app, &QCoreApplication::quit);
    QObject::connect(engine.get(), &QQmlEngine::exit, &app, &QCoreApplication::exit);
    QQmlComponent windowPreload(engine.get());
    windowPreload.loadUrl(kWindowQml, QQmlComponent::Asynchronous);

    auto channel = std::make_unique<InstanceChannel>(InstanceChannel::socketPathFor(config->dataDir()));
    if (const std::optional<int> handedOver = claimOrHandOver(*channel, *request))
        return *handedOver;

    m_services = std::make_unique<AppServices>(*config, std::move(engine));
    AppServices& s = *m_services;
    // A notification the client was started with goes the launch way: the home feed routes it.
    s.delegate.launchFinished(request->notification);
    m_desktop = std::make_unique<DesktopIntegration>(s, std::move(channel));

    // The first screen is made and loaded while the loader thread is still reading the window's
    // QML, and the wait for that runs the event loop: the screen's first request is sent, and
    // often answered, before the window exists. The reveal watches it from here on.
    auto* reveal = new WindowReveal(s.shell.get(), kRevealGrace, s.shell.get());
    std::unique_ptr<Screen> first = s.factory.create(homeScreenIdentifier());
    // Its view's QML is read on the loader thread too, after the window's, rather than only when
    // the view is made. The loader still needs the main thread for each module it initialises,
    // so part of the reading waits for the window to be built; the rest is done by then.
    QQmlComponent viewPreload(s.engine.get());
    viewPreload.loadUrl(first->viewUrl(), QQmlComponent::Asynchronous);
    first->load();
    waitUntilLoaded(windowPreload);
    s.window.reset(windowPreload.createWithInitialProperties({
        { QStringLiteral("shell"), QVariant::fromValue(s.shell.get()) },
        { QStringLiteral("menu"), QVariant::fromValue(s.menu.get()) },
        { QStringLiteral("cast"), QVariant::fromValue(&s.cast) },
        // Shown by the reveal, once the first screen has something to show.
        { QStringLiteral("visible"), false },
    }));
    auto* window = qobject_cast<QQuickWindow*>(s.window.get());
    if (!window) {
        qCritical().noquote() << "Cannot build the window:" << windowPreload.errorString();
        return 1;
    }
    s.shell->attachWindow(window);
    // The size and place it was left at (the tour and the soak run keep the designed size).
    if (!parser.isSet(kTourOption) && !parser.isSet(kSoakOption))
        WindowState::attach(window, QDir(config->dataDir()).filePath(QStringLiteral("window.json")));
    FirstFrameProbe::fromEnvironment(window); // the start-up benchmark's report, when it asks
    s.shell->replaceFront(std::move(first));
    reveal->attach(window);
    m_desktop->setWindow(window);
    // The desktop's session bus and the window's icon once the first frame is out (an icon
    // decodes each of its pictures as it is made), or after a while if the window is not drawn
    // (on a workspace out of sight, say). The allocator leaves its start-up setting then too.
    const auto afterFirstFrame = [&s, window, desktop = m_desktop.get()] {
        if (s.mpris)
            return;
        tuneAllocatorAfterStartUp();
        QGuiApplication::setWindowIcon(applicationIcon());
        s.connectDesktopBus();
        QObject::connect(s.mpris.get(), &MprisService::raiseRequested, window, [window, desktop] {
            // Not show(), which would make a maximised window normal again.
            window->setVisible(true);
            desktop->raiseWindow();
        });
    };
    QObject::connect(window, &QQuickWindow::frameSwapped, window, afterFirstFrame, Qt::SingleShotConnection);
    QTimer::singleShot(kDesktopGrace, window, afterFirstFrame);
    m_desktop->openLinks(request->links);

    if (parser.isSet(kTourOption)) {
        s.tour = std::make_unique<Tour>(s.context, *s.shell, s.images, window, parser.value(kTourOption));
        s.tour->setAccount({ parser.value(kTourEmailOption), parser.value(kTourPasswordOption) });
        addTourSteps(*s.tour);
        QObject::connect(
            s.tour.get(), &Tour::finished, &app, [](bool ok) { QCoreApplication::exit(ok ? 0 : 1); });
        s.tour->start();
    } else if (parser.isSet(kSoakOption)) {
        const std::optional<Soak::Plan> plan = Soak::Plan::parse(parser.value(kSoakOption));
        if (!plan) {
            qCritical().noquote() << "Cannot read the soak plan" << parser.value(kSoakOption);
            return 2;
        }
        s.soak = std::make_unique<Soak>(s.context, *s.shell, s.images, *s.engine, s.network, window, *plan);
        QObject::connect(
            s.soak.get(), &Soak::finished, &app, [](bool ok) { QCoreApplication::exit(ok ? 0 : 1); });
        s.soak->start();
    }
    return app.exec();
}
