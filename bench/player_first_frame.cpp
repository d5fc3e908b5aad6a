// The video player's first frame: the time from the moment the player is handed the address
// (what the app does once the video source has arrived) until the first frame of the video has
// been drawn, for the app's player (VideoPlayer.qml with its controls, in a Qt Quick window)
// beside a bare program that draws the same file through the same render API in a bare Qt Quick
// window. Also the peak memory (VmHWM) of each. Every run is its own process; the two alternate.
//
//     bench_player_first_frame --file VIDEO [--runs N]
//
// Needs a display with OpenGL (scripts/run-benchmarks starts a virtual one when there is none).
//
// Neither program links the engine. The bare program loads it before its clock starts, as a
// program linked with it has it at start. The app's player is measured twice, each time the
// first play of a fresh process: as the episode screen plays, which has the shell prepare the
// engine when the play is asked for, seconds before the player gets the address (here when the
// window is made), and cold, with nothing prepared (the player loads the engine when it is made,
// inside the time measured).

#include "platform/MpvLibrary.h"
#include "platform/ProcessStatus.h"
#include "platform/VideoSurface.h"
#include "ui/QmlShell.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickFramebufferObject>
#include <QQuickOpenGLUtils>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

Q_IMPORT_QML_PLUGIN(TavloraServicesPlugin)
Q_IMPORT_QML_PLUGIN(TavloraUiPlugin)

namespace {

constexpr int kTimeoutMs = 60'000;
// How long each program plays on after its first frame before its peak memory is read.
constexpr int kPlayOnMs = 1500;

qint64 peakKib()
{
    return processStatusField("VmHWM");
}

// ---- The bare program: libmpv's render API in a plain framebuffer-object item ---------------

class BareItem : public QQuickFramebufferObject {
public:
    BareItem(QQuickItem* parent, const MpvLibrary& mpv)
        : QQuickFramebufferObject(parent)
        , mpv(mpv)
    {
        std::setlocale(LC_NUMERIC, "C");
        engine = mpv.create();
        mpv.set_option_string(engine, "vo", "libmpv");
        mpv.set_option_string(engine, "hwdec", "auto-safe");
        mpv.initialize(engine);
        setTextureFollowsItemSize(true);
    }
    ~BareItem() override { mpv.terminate_destroy(engine); }

    Renderer* createRenderer() const override;

    const MpvLibrary& mpv;
    mpv_handle* engine;
    QByteArray file;
    // Called on the render thread once the first video frame has been drawn.
    std::function<void()> drawn;
};

class BareRenderer : public QQuickFramebufferObject::Renderer {
public:
    explicit BareRenderer(BareItem* item)
        : m_item(item)
        , m_mpv(item->mpv)
    {
        mpv_opengl_init_params gl { [](void*, const char* name) -> void* {
                                       return reinterpret_cast<void*>(
                                           QOpenGLContext::currentContext()->getProcAddress(name));
                                   },
            nullptr };
        mpv_render_param params[] { { MPV_RENDER_PARAM_API_TYPE,
                                        const_cast<char*>(MPV_RENDER_API_TYPE_OPENGL) },
            { MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl }, { MPV_RENDER_PARAM_INVALID, nullptr } };
        const MpvLibrary& mpv = m_mpv;
        mpv.render_context_create(&m_context, item->engine, params);
        mpv.render_context_set_update_callback(
            m_context,
            [](void* item) {
                QMetaObject::invokeMethod(
                    static_cast<BareItem*>(item), &QQuickItem::update, Qt::QueuedConnection);
            },
            item);
        // The file is opened once its video has somewhere to go.
        const char* load[] { "loadfile", item->file.constData(), nullptr };
        mpv.command_async(item->engine, 0, load);
    }
    ~BareRenderer() override { m_mpv.render_context_free(m_context); }

    QOpenGLFramebufferObject* createFramebufferObject(const QSize& size) override
    {
        return new QOpenGLFramebufferObject(size);
    }
    void render() override
    {
        const MpvLibrary& mpv = m_mpv;
        mpv.render_context_update(m_context);
        mpv_render_frame_info next {};
        mpv_render_param query { MPV_RENDER_PARAM_NEXT_FRAME_INFO, &next };
        const bool newFrame = mpv.render_context_get_info(m_context, query) >= 0
            && (next.flags & MPV_RENDER_FRAME_INFO_PRESENT) && !(next.flags & MPV_RENDER_FRAME_INFO_REDRAW);
        QOpenGLFramebufferObject* target = framebufferObject();
        mpv_opengl_fbo fbo { int(target->handle()), target->width(), target->height(), 0 };
        mpv_render_param params[] { { MPV_RENDER_PARAM_OPENGL_FBO, &fbo },
            { MPV_RENDER_PARAM_INVALID, nullptr } };
        mpv.render_context_render(m_context, params);
        QQuickOpenGLUtils::resetOpenGLState();
        if (newFrame && !m_reported) {
            m_reported = true;
            m_item->drawn();
        }
    }

private:
    BareItem* m_item;
    const MpvLibrary& m_mpv; // the table lives as long as the program
    mpv_render_context* m_context = nullptr;
    bool m_reported = false;
};

QQuickFramebufferObject::Renderer* BareItem::createRenderer() const
{
    return new BareRenderer(const_cast<BareItem*>(this));
}

// ---- One measured run, in a child process ---------------------------------------------------

// Opens a window, waits until it is on screen, then hands the file over, times until the first
// video frame has been drawn, plays on a moment and prints "first-frame ms=… vmhwm-kib=…".
int runChild(const QString& kind, const QString& file, int argc, char* argv[])
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QmlShell::setUpQuick();
    QGuiApplication app(argc, argv);
    QQmlEngine engine;
    QmlShell shell(&engine);
    if (kind == QLatin1String("app"))
        shell.prepareVideo();
    QQuickWindow window;
    window.resize(1280, 720);
    // The app has Qt Quick Controls loaded and Arabic text laid out (the episode screen) long
    // before any play: do both here too, untimed.
    QQmlComponent warm(&engine);
    warm.setData("import QtQuick\nimport QtQuick.Controls.Basic\n"
                 "Item { Slider {} Button {} Text { text: \"الحلقة 1 ✕ 0:00\" } }",
        QUrl());
    std::unique_ptr<QObject> warmed(warm.create());
    // The bare program has the engine before its clock starts; the app's player loads it.
    const MpvLibrary* mpv = kind == QLatin1String("bare") ? MpvLibrary::get() : nullptr;
    if (kind == QLatin1String("bare") && !mpv)
        return 1;

    // Both programs read the clock on the render thread, right after drawing the frame.
    std::chrono::steady_clock::time_point started;
    std::atomic<qint64> firstFrameNs { -1 };
    // The first frame is reported once; the program plays on a moment, then prints.
    const auto report = [&] {
        const double ms = double(firstFrameNs.load()) / 1e6;
        QTimer::singleShot(kPlayOnMs, &app, [ms] {
            std::printf("first-frame ms=%.2f vmhwm-kib=%lld\n", ms, static_cast<long long>(peakKib()));
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
    };
    std::unique_ptr<QObject> player;
    const auto start = [&] {
        started = std::chrono::steady_clock::now();
        if (kind == QLatin1String("bare")) {
            auto* item = new BareItem(window.contentItem(), *mpv);
            item->file = file.toUtf8();
            item->setSize(window.size());
            item->drawn = [&] {
                firstFrameNs = std::chrono::nanoseconds(std::chrono::steady_clock::now() - started).count();
                QMetaObject::invokeMethod(&app, report, Qt::QueuedConnection);
            };
        } else {
            QQmlComponent component(
                &engine, QUrl(QStringLiteral("qrc:/qt-project.org/imports/Tavlora/Ui/VideoPlayer.qml")));
            QObject* object = component.createWithInitialProperties(
                { { QStringLiteral("shell"), QVariant::fromValue(&shell) },
                    { QStringLiteral("source"), QUrl::fromLocalFile(file) },
                    { QStringLiteral("title"), QStringLiteral("الحلقة 1") } });
            auto* item = qobject_cast<QQuickItem*>(object);
            if (!item) {
                std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
                QCoreApplication::exit(1);
                return;
            }
            item->setParentItem(window.contentItem());
            item->setSize(window.size());
            player.reset(item);
            auto* surface = item->findChild<VideoSurface*>(QStringLiteral("videoSurface"));
            if (!surface) {
                QCoreApplication::exit(1);
                return;
            }
            // The surface hears of the frame from the render thread right after drawing it.
            QObject::connect(surface, &VideoSurface::frameShownChanged, &app, [&, surface] {
                if (surface->frameShown() && firstFrameNs < 0) {
                    firstFrameNs = std::chrono::nanoseconds(surface->frameDrawnAt() - started).count();
                    report();
                }
            });
        }
    };
    // Handed over once the window is on screen, as in the app.
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &app, [&] { QTimer::singleShot(0, &app, start); },
        Qt::SingleShotConnection);
    QTimer::singleShot(kTimeoutMs, &app, [] { QCoreApplication::exit(1); });
    window.show();
    return app.exec();
}

struct Sample {
    double ms = 0;
    qint64 peakKib = 0;
};

std::optional<Sample> measure(const QString& kind, const QString& file)
{
    QProcess process;
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--child"), kind, QStringLiteral("--file"), file });
    if (!process.waitForFinished(kTimeoutMs + 5000)) {
        process.kill();
        process.waitForFinished(2000);
        return std::nullopt;
    }
    static const QRegularExpression report(QStringLiteral(R"(first-frame ms=([\d.]+) vmhwm-kib=(-?\d+))"));
    const auto match = report.match(QString::fromUtf8(process.readAllStandardOutput()));
    if (!match.hasMatch())
        return std::nullopt;
    return Sample { match.captured(1).toDouble(), match.captured(2).toLongLong() };
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char* argv[])
{
    for (int i = 1; i + 3 < argc; ++i) {
        if (qstrcmp(argv[i], "--child") == 0 && qstrcmp(argv[i + 2], "--file") == 0)
            return runChild(
                QString::fromLocal8Bit(argv[i + 1]), QString::fromLocal8Bit(argv[i + 3]), argc, argv);
    }

    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({ QStringLiteral("runs"), QStringLiteral("Measured runs of each program (default 9)."),
        QStringLiteral("N"), QStringLiteral("9") });
    parser.addOption(
        { QStringLiteral("file"), QStringLiteral("The video to open."), QStringLiteral("VIDEO") });
    parser.process(app);
    const QString file = parser.value(QStringLiteral("file"));
    if (file.isEmpty() || !QFile::exists(file)) {
        std::fprintf(stderr, "bench_player_first_frame: --file VIDEO is missing or does not exist\n");
        return 2;
    }
    const int runs = std::max(1, parser.value(QStringLiteral("runs")).toInt());

    // One run of each first, not counted: it loads the libraries into the page cache.
    const QString kinds[] { QStringLiteral("bare"), QStringLiteral("app"), QStringLiteral("app-cold") };
    for (const QString& kind : kinds) {
        if (!measure(kind, file)) {
            std::fprintf(
                stderr, "bench_player_first_frame: a program did not draw the video (no OpenGL display?)\n");
            return 1;
        }
    }
    std::vector<double> ms[3], kib[3], ratios[3];
    for (int i = 0; i < runs; ++i) {
        for (int k = 0; k < 3; ++k) {
            const auto sample = measure(kinds[k], file);
            if (!sample) {
                std::fprintf(stderr, "bench_player_first_frame: a program did not draw the video\n");
                return 1;
            }
            ms[k].push_back(sample->ms);
            kib[k].push_back(double(sample->peakKib));
            // Each app run against the bare run just before it.
            ratios[k].push_back(sample->ms / ms[0].back());
        }
    }
    std::printf("player first frame, %d runs each, %s\n", runs, qPrintable(file));
    std::printf("  app player (VideoPlayer.qml)   median %7.1f ms   peak memory %6.1f MiB\n", median(ms[1]),
        median(kib[1]) / 1024);
    std::printf("  the same, engine not prepared  median %7.1f ms   peak memory %6.1f MiB\n", median(ms[2]),
        median(kib[2]) / 1024);
    std::printf("  bare libmpv render API item    median %7.1f ms   peak memory %6.1f MiB\n", median(ms[0]),
        median(kib[0]) / 1024);
    std::printf("  ratio app / bare (median of paired runs) %.2f (target at most 1.3); not prepared %.2f\n",
        median(ratios[1]), median(ratios[2]));
    std::printf("  memory app / bare %.2f\n", median(kib[1]) / median(kib[0]));
    return 0;
}
