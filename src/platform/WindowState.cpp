/*
 * Restores a window's geometry and maximised state from a JSON file, then follows the window and
 * writes changes back. `attach` creates the object as a child of the window, places the window and
 * only then starts listening. Window signals update `m_state` and mark it dirty; a single-shot
 * timer, the application's quit and the destructor lead to `flush`, which writes only a dirty
 * state. The placement functions are pure geometry on the rectangles they are given.
 */
#include "platform/WindowState.h"

#include "core/JsonFile.h"
#include "core/LogCategories.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonObject>
#include <QScreen>
#include <QWindow>

namespace {
// A window is left where it was when at least this much of it shows on one screen: enough to
// grab its title bar.
constexpr int kVisibleEnough = 80;
constexpr double kLargestShare = 0.9;
constexpr std::chrono::milliseconds kWriteDelay { 500 };

QList<QRect> availableAreas()
{
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    return areas;
}
} // namespace

WindowState* WindowState::attach(QWindow* window, const QString& filePath)
{
    auto* state = new WindowState(window, filePath);
    // Restoring comes before following, so the signals raised by placing the window are not taken
    // for changes to save.
    state->restore();
    state->follow();
    return state;
}

WindowState::WindowState(QWindow* window, const QString& filePath)
    : QObject(window)
    , m_window(window)
    , m_filePath(filePath)
{
    m_writeSoon.setSingleShot(true);
    m_writeSoon.setInterval(kWriteDelay);
    connect(&m_writeSoon, &QTimer::timeout, this, &WindowState::flush);
}

WindowState::~WindowState()
{
    // Works while the window is being destroyed, because `flush` reads only `m_state` and never
    // the window.
    flush();
}

std::optional<WindowState::Saved> WindowState::read(const QString& filePath)
{
    if (!QFile::exists(filePath))
        return std::nullopt;
    const QJsonObject o = jsonFile::read(filePath);
    const int width = o.value(QStringLiteral("width")).toInt();
    const int height = o.value(QStringLiteral("height")).toInt();
    // A missing width or height reads as 0 and is refused here. For x and y, 0 and negative values
    // are valid places, so their presence is tested instead.
    if (width <= 0 || height <= 0 || !o.value(QStringLiteral("x")).isDouble()
        || !o.value(QStringLiteral("y")).isDouble()) {
        qCInfo(lcApp) << "window state not usable, the window starts at its first size:" << filePath;
        return std::nullopt;
    }
    return Saved { QRect(o.value(QStringLiteral("x")).toInt(), o.value(QStringLiteral("y")).toInt(), width,
                       height),
        o.value(QStringLiteral("maximized")).toBool() };
}

QRect WindowState::firstPlacement(QSize designed, const QRect& available)
{
    // Each side is capped on its own: a 2000x900 design on a 1920x1040 area becomes 1728x900, as
    // the height is below its cap of 936.
    const QSize size(std::min(designed.width(), int(available.width() * kLargestShare)),
        std::min(designed.height(), int(available.height() * kLargestShare)));
    QRect placed(QPoint(), size);
    placed.moveCenter(available.center());
    return placed;
}

QRect WindowState::keptOnScreen(const QRect& saved, const QList<QRect>& available)
{
    // The 80 pixels are needed in both directions, or the whole side where the window is smaller.
    // A 1200x800 window at x = 1900 on a 1920 wide screen shows only 20 columns and is moved.
    for (const QRect& area : available) {
        const QRect shown = area.intersected(saved);
        if (shown.width() >= std::min(kVisibleEnough, saved.width())
            && shown.height() >= std::min(kVisibleEnough, saved.height()) && saved.width() <= area.width()
            && saved.height() <= area.height())
            return saved;
    }
    if (available.isEmpty())
        return saved;
    // Of the screen it overlaps most, or the first.
    const QRect* target = &available.first();
    int best = 0;
    for (const QRect& area : available) {
        const QRect shown = area.intersected(saved);
        // Screens without overlap give 0 and never replace the first one; on equal overlaps the
        // earlier screen stays.
        if (shown.width() * shown.height() > best) {
            best = shown.width() * shown.height();
            target = &area;
        }
    }
    return firstPlacement(saved.size(), *target);
}

void WindowState::restore()
{
    if (!m_window)
        return;
    const QList<QRect> areas = availableAreas();
    if (const std::optional<Saved> saved = read(m_filePath)) {
        m_state = *saved;
        // The corrected geometry is not marked dirty, so the file keeps the old one until the
        // window reports a change.
        m_state.normal = keptOnScreen(saved->normal, areas);
    } else {
        const QRect primary = QGuiApplication::primaryScreen()
            ? QGuiApplication::primaryScreen()->availableGeometry()
            : m_window->geometry();
        m_state.normal = firstPlacement(m_window->size(), primary);
    }
    // The normal geometry is set before maximising, so that the window has it to return to.
    m_window->setGeometry(m_state.normal);
    if (m_state.maximized)
        m_window->setWindowStates(Qt::WindowMaximized);
}

void WindowState::follow()
{
    const auto changed = [this] {
        if (!m_window)
            return;
        const Qt::WindowStates states = m_window->windowStates();
        const bool maximized = states.testFlag(Qt::WindowMaximized);
        // Starts from the last state, so what the present window state says nothing about is
        // carried over: minimising a maximised window leaves both values alone.
        Saved now = m_state;
        // The normal geometry is what the window has while neither maximised, minimised nor full
        // screen; a maximised window keeps the one it will return to.
        if (!(states & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
            now.normal = m_window->geometry();
        // Minimised or full screen say nothing about the state to come back to.
        if (!(states & (Qt::WindowMinimized | Qt::WindowFullScreen)))
            now.maximized = maximized;
        if (now == m_state)
            return;
        m_state = now;
        m_dirty = true;
        // Restarts the delay, so a drag with many moves is written once, 500 ms after the last.
        m_writeSoon.start();
    };
    for (auto signal :
        { &QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged })
        connect(m_window, signal, this, changed);
    connect(m_window, &QWindow::windowStateChanged, this, changed);
    // The last change is written before the application goes, even if the window outlives it.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &WindowState::flush);
}

void WindowState::flush()
{
    m_writeSoon.stop();
    // Clears the mark while testing it, so whichever caller comes second writes nothing.
    if (!std::exchange(m_dirty, false))
        return;
    const QJsonObject o { { QStringLiteral("x"), m_state.normal.x() },
        { QStringLiteral("y"), m_state.normal.y() }, { QStringLiteral("width"), m_state.normal.width() },
        { QStringLiteral("height"), m_state.normal.height() },
        { QStringLiteral("maximized"), m_state.maximized } };
    jsonFile::write(m_filePath, o);
}
