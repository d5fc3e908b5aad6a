#include "app/startup/FirstFrameProbe.h"

#include "app/startup/StaticScene.h"
#include "platform/ProcessStatus.h"

#include <QCoreApplication>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>

#include <cstdio>

FirstFrameProbe::FirstFrameProbe(QQuickWindow* window, QString objectName, QObject* parent)
    : QObject(parent)
    , m_window(window)
    , m_objectName(std::move(objectName))
{
    // Direct connections: `afterSynchronizing` runs while the GUI thread is blocked, so the item
    // tree can be read safely, and what it saw is exactly what the following swap shows.
    connect(
        window, &QQuickWindow::afterSynchronizing, this, &FirstFrameProbe::checkScene, Qt::DirectConnection);
    connect(window, &QQuickWindow::frameSwapped, this, &FirstFrameProbe::frameShown, Qt::DirectConnection);
}

FirstFrameProbe* FirstFrameProbe::fromEnvironment(QQuickWindow* window)
{
    const QString name = qEnvironmentVariable(kEnvironment);
    if (name.isEmpty() || !window)
        return nullptr;
    return new FirstFrameProbe(window, name, window);
}

qint64 FirstFrameProbe::peakMemoryKib()
{
    return processStatusField("VmHWM");
}

int FirstFrameProbe::mappedLibraries()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    // A line ends with the mapped file's path; a library has several mappings (code, data...).
    QSet<QByteArray> libraries;
    for (QByteArray line = maps.readLine(); !line.isEmpty(); line = maps.readLine()) {
        const QByteArray path = line.mid(line.indexOf('/')).trimmed();
        // The slash test is needed because without one indexOf() gives -1 and mid() returns the
        // whole line. Versioned names such as "libz.so.1" match through ".so.".
        if (line.contains('/') && (path.endsWith(".so") || path.contains(".so.")))
            libraries.insert(path);
    }
    return int(libraries.size());
}

QQuickItem* FirstFrameProbe::findShown(QQuickItem* item, const QString& objectName)
{
    if (!item || !item->isVisible() || item->opacity() <= 0)
        return nullptr;
    if (item->objectName() == objectName && item->width() > 0 && item->height() > 0)
        return item;
    const QList<QQuickItem*> children = item->childItems();
    for (QQuickItem* child : children) {
        if (QQuickItem* found = findShown(child, objectName))
            return found;
    }
    return nullptr;
}

void FirstFrameProbe::checkScene()
{
    if (m_reported || m_inFrame || !m_window || !findShown(m_window->contentItem(), m_objectName))
        return;
    m_inFrame = true;
    // The frame as plain items, when asked for: read now, while the items are as this frame shows
    // them, before the report (a run that writes it is not one to time).
    if (const QString scene = qEnvironmentVariable(staticScene::kEnvironment); !scene.isEmpty()
        && !staticScene::write(m_window, scene))
        std::fprintf(stderr, "first-frame probe: could not write the scene to %s\n", qPrintable(scene));
}

void FirstFrameProbe::frameShown()
{
    // The order matters: swaps before the item appears return on the first test and leave the
    // single report unspent.
    if (!m_inFrame || m_reported.exchange(true))
        return;
    std::printf("first-frame vmhwm-kib=%lld libraries=%d\n", static_cast<long long>(peakMemoryKib()),
        mappedLibraries());
    std::fflush(stdout);
    // Queued because this may run on the render thread, while quitting belongs to the
    // application's thread.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}
