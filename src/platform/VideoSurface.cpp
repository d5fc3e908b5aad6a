#include "platform/VideoSurface.h"

#include "core/LogCategories.h"
#include "platform/MpvLibrary.h"
#include "platform/MpvPlayer.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <QOpenGLContext>
#include <QQuickOpenGLUtils>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QtOpenGL/QOpenGLFramebufferObject>

#include <atomic>
#include <mutex>
#include <vector>

// The render thread's way back to the item: the engine calls from its own threads, and the item
// may be gone by then. The item clears the pointer before it goes; calls queued to it until then
// are dropped by Qt with it.
struct SurfaceLink {
    std::mutex mutex;
    VideoSurface* item = nullptr;
    // Counts the sources given to the item: the renderer reports the first frame of each.
    std::atomic<int> source { 0 };
    // The steady clock's count when the first frame of the current source was drawn; 0 before.
    std::atomic<std::chrono::steady_clock::rep> drawnAt { 0 };

    template <typename Member>
    void post(Member member)
    {
        const std::lock_guard lock(mutex);
        if (item)
            QMetaObject::invokeMethod(item, member, Qt::QueuedConnection);
    }
};

namespace {
bool isOpenGL(QSGRendererInterface::GraphicsApi api)
{
    return api == QSGRendererInterface::OpenGL;
}
} // namespace

// Lives on the render thread, made and destroyed there with the OpenGL context current.
class MpvRenderer final : public QQuickFramebufferObject::Renderer {
public:
    MpvRenderer(MpvHandle engine, std::shared_ptr<SurfaceLink> link)
        : m_engine(std::move(engine))
        // Loaded already: the engine was made through it.
        , m_mpv(m_engine ? MpvLibrary::get() : nullptr)
        , m_link(std::move(link))
    {
        if (!m_engine)
            return;
        mpv_opengl_init_params gl { [](void*, const char* name) -> void* {
                                       QOpenGLContext* context = QOpenGLContext::currentContext();
                                       return context ? reinterpret_cast<void*>(context->getProcAddress(name))
                                                      : nullptr;
                                   },
            nullptr };
        const char* api = MPV_RENDER_API_TYPE_OPENGL;
        std::vector<mpv_render_param> params { { MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(api) },
            { MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl } };
#if QT_CONFIG(xcb)
        // Hardware decoding hands its frames over through the X display.
        if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
            params.push_back({ MPV_RENDER_PARAM_X11_DISPLAY, x11->display() });
#endif
        params.push_back({ MPV_RENDER_PARAM_INVALID, nullptr });
        if (const int error = m_mpv->render_context_create(&m_context, m_engine.get(), params.data()); error < 0) {
            qCWarning(lcPlayer) << "no render context:" << m_mpv->error_string(error);
            m_context = nullptr;
        }
        if (m_context) {
            m_mpv->render_context_set_update_callback(
                m_context,
                [](void* link) {
                    static_cast<SurfaceLink*>(link)->post(&QQuickItem::update);
                },
                m_link.get());
        }
        // Told even without a context: the stream then plays without its picture.
        m_link->post(&VideoSurface::renderReady);
    }

    ~MpvRenderer() override
    {
        // Before the engine may go, and with the context current, as the render API requires.
        if (m_context)
            m_mpv->render_context_free(m_context);
    }

    QOpenGLFramebufferObject* createFramebufferObject(const QSize& size) override
    {
        return new QOpenGLFramebufferObject(size);
    }

    void render() override
    {
        if (!m_context)
            return;
        m_mpv->render_context_update(m_context);
        mpv_render_frame_info next {};
        mpv_render_param query { MPV_RENDER_PARAM_NEXT_FRAME_INFO, &next };
        const bool newFrame = m_mpv->render_context_get_info(m_context, query) >= 0
            && (next.flags & MPV_RENDER_FRAME_INFO_PRESENT) && !(next.flags & MPV_RENDER_FRAME_INFO_REDRAW);
        QOpenGLFramebufferObject* target = framebufferObject();
        mpv_opengl_fbo fbo { int(target->handle()), target->width(), target->height(), 0 };
        int flip = 0;
        mpv_render_param params[] { { MPV_RENDER_PARAM_OPENGL_FBO, &fbo }, { MPV_RENDER_PARAM_FLIP_Y, &flip },
            { MPV_RENDER_PARAM_INVALID, nullptr } };
        m_mpv->render_context_render(m_context, params);
        QQuickOpenGLUtils::resetOpenGLState();
        if (const int source = m_link->source; newFrame && source != m_reportedSource) {
            m_reportedSource = source;
            m_link->drawnAt = std::chrono::steady_clock::now().time_since_epoch().count();
            m_link->post(&VideoSurface::firstFrameDrawn);
        }
    }

private:
    MpvHandle m_engine;
    const MpvLibrary* m_mpv;
    std::shared_ptr<SurfaceLink> m_link;
    mpv_render_context* m_context = nullptr;
    int m_reportedSource = 0;
};

VideoSurface::VideoSurface(QQuickItem* parent)
    : QQuickFramebufferObject(parent)
    , m_player(new MpvPlayer(MpvPlayer::Output::Surface, this))
    , m_link(std::make_shared<SurfaceLink>())
{
    m_link->item = this;
    // The frame buffer follows the item's size, so the video is drawn at the screen's resolution.
    setTextureFollowsItemSize(true);
}

VideoSurface::~VideoSurface()
{
    const std::lock_guard lock(m_link->mutex);
    m_link->item = nullptr;
}

void VideoSurface::requestOpenGL()
{
    // Any other platform draws with OpenGL by default already; this keeps it so when the
    // environment would choose another interface.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return;
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
}

QQuickFramebufferObject::Renderer* VideoSurface::createRenderer() const
{
    return new MpvRenderer(m_player->handle(), m_link);
}

void VideoSurface::setSource(const QUrl& source)
{
    if (source == m_source)
        return;
    m_source = source;
    m_loaded = false;
    ++m_link->source;
    m_link->drawnAt = 0;
    if (std::exchange(m_frameShown, false))
        emit frameShownChanged();
    emit sourceChanged();
    loadWhenReady();
}

void VideoSurface::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickFramebufferObject::itemChange(change, value);
    if (change != ItemSceneChange || !value.window)
        return;
    // What the window really draws with is known once its scene graph runs (a window may fall
    // back from the interface asked for); its first frames tell.
    connect(value.window, &QQuickWindow::frameSwapped, this, &VideoSurface::checkBackend, Qt::UniqueConnection);
    checkBackend();
}

void VideoSurface::checkBackend()
{
    QQuickWindow* w = window();
    if (!w || !w->isSceneGraphInitialized() || !w->rendererInterface())
        return;
    disconnect(w, &QQuickWindow::frameSwapped, this, &VideoSurface::checkBackend);
    const bool openGL = isOpenGL(w->rendererInterface()->graphicsApi());
    if (openGL == m_drawsVideo)
        return;
    m_drawsVideo = openGL;
    qCInfo(lcPlayer) << "the window draws without OpenGL: video plays without its picture";
    emit drawsVideoChanged();
    loadWhenReady();
}

void VideoSurface::renderReady()
{
    m_renderReady = true;
    loadWhenReady();
}

void VideoSurface::loadWhenReady()
{
    // Without an engine there is no picture to wait for: the player reports the failure at once.
    const bool waitsForRenderer = m_drawsVideo && m_player->handle();
    if (m_loaded || m_source.isEmpty() || (waitsForRenderer && !m_renderReady))
        return;
    m_loaded = true;
    m_player->load(m_source);
}

std::chrono::steady_clock::time_point VideoSurface::frameDrawnAt() const
{
    return std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(m_link->drawnAt.load()));
}

void VideoSurface::firstFrameDrawn()
{
    if (m_frameShown)
        return;
    m_frameShown = true;
    emit frameShownChanged();
}
