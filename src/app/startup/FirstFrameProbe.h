#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>

class QQuickItem;
class QQuickWindow;

// Start-up measurement: waits until an item with a given object name is on screen, lets the
// frame that contains it reach the screen, then writes one line to standard output and quits:
//
//     first-frame vmhwm-kib=<peak resident memory in KiB> libraries=<shared libraries mapped>
//
// The start-up benchmark times the process from its start to that line. The app installs it only
// when TAVLORA_FIRST_FRAME_PROBE names the item to wait for. With TAVLORA_FIRST_FRAME_SCENE naming
// a file, that frame is also written there as plain items (app/startup/StaticScene.h).
class FirstFrameProbe final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FirstFrameProbe)

public:
    static constexpr auto kEnvironment = "TAVLORA_FIRST_FRAME_PROBE";

    FirstFrameProbe(QQuickWindow* window, QString objectName, QObject* parent = nullptr);

    // The probe the environment asks for, parented to the window; null when not asked for.
    static FirstFrameProbe* fromEnvironment(QQuickWindow* window);

    // The process's peak resident set (VmHWM) in KiB, or -1 where the system does not tell.
    [[nodiscard]] static qint64 peakMemoryKib();
    // How many shared libraries the process has mapped (each file once), or -1 where the system
    // does not tell.
    [[nodiscard]] static int mappedLibraries();
    // The item named `objectName` under `item` that is on screen (it and every item above it
    // visible and not transparent, with a size), or null.
    [[nodiscard]] static QQuickItem* findShown(QQuickItem* item, const QString& objectName);

private:
    void checkScene();
    void frameShown();

    QPointer<QQuickWindow> m_window;
    QString m_objectName;
    // Set while the scene graph synchronises a frame that holds the item; that frame's swap
    // reports. Both signals may come from the render thread.
    std::atomic<bool> m_inFrame { false };
    std::atomic<bool> m_reported { false };
};
