#pragma once

#include "platform/MpvHandle.h"

#include <QQuickFramebufferObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>

class MpvPlayer;
struct SurfaceLink;

// Where a player's video is drawn: an item of the scene that renders the engine's frames with
// its render API (OpenGL, on the scene graph's render thread). The item owns its player; a
// stream is opened once the render context exists, so that its video has somewhere to go.
// Where the scene graph does not draw with OpenGL, the stream plays without its picture.
class VideoSurface : public QQuickFramebufferObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VideoSurface)
    QML_ELEMENT
    Q_MOC_INCLUDE("platform/MpvPlayer.h")

    Q_PROPERTY(MpvPlayer* player READ player CONSTANT FINAL)
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged FINAL)
    // The first frame of the stream has been drawn.
    Q_PROPERTY(bool frameShown READ frameShown NOTIFY frameShownChanged FINAL)
    // False where the window cannot show video (no OpenGL scene graph).
    Q_PROPERTY(bool drawsVideo READ drawsVideo NOTIFY drawsVideoChanged FINAL)

public:
    explicit VideoSurface(QQuickItem* parent = nullptr);
    ~VideoSurface() override;

    // The scene graph must draw with OpenGL for the render API; called before the first window.
    static void requestOpenGL();

    [[nodiscard]] MpvPlayer* player() const { return m_player; }
    [[nodiscard]] QUrl source() const { return m_source; }
    void setSource(const QUrl& source);
    [[nodiscard]] bool frameShown() const { return m_frameShown; }
    // When the renderer drew the current source's first frame, read on the render thread's side
    // (frameShown follows a moment later, once the main thread hears of it); the epoch while no
    // frame is drawn. For measuring.
    [[nodiscard]] std::chrono::steady_clock::time_point frameDrawnAt() const;
    [[nodiscard]] bool drawsVideo() const { return m_drawsVideo; }

    [[nodiscard]] Renderer* createRenderer() const override;

signals:
    void sourceChanged();
    void frameShownChanged();
    void drawsVideoChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    friend class MpvRenderer;
    void renderReady();
    void firstFrameDrawn();
    void checkBackend();
    void loadWhenReady();

    MpvPlayer* m_player;
    std::shared_ptr<SurfaceLink> m_link;
    QUrl m_source;
    bool m_renderReady = false;
    bool m_loaded = false;
    bool m_frameShown = false;
    bool m_drawsVideo = true;
};
