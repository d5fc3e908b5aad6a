#include "app/tour/KeyboardTourSteps.h"

#include "app/tour/HomeFeedTourSteps.h"
#include "app/tour/Tour.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

namespace {
void press(QQuickWindow* window, Qt::Key key)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &up);
}

// Whether the keyboard focus is inside the item of that name.
bool focusIn(QQuickWindow* window, const QString& name)
{
    for (QQuickItem* item = window->activeFocusItem(); item; item = item->parentItem()) {
        if (item->objectName() == name)
            return true;
    }
    return false;
}
} // namespace

void addKeyboardTourSteps(Tour& tour)
{
    // Tab until the first strip has the focus, then one title on (a strip lays its titles out
    // from the left).
    const QPointer<QQuickWindow> tourWindow = tour.window();
    tour.addStep(QStringLiteral("keyboard-focus-ring"), [tourWindow](const ScreenContext& context) {
        showHomeFeed(context, false, [tourWindow](HomeFeedScreen&) {
            QQuickWindow* window = tourWindow;
            if (!window)
                return;
            const auto walk = [window] {
                for (int i = 0; i < 12 && !focusIn(window, QStringLiteral("strip1")); ++i)
                    press(window, Qt::Key_Tab);
                press(window, Qt::Key_Right);
            };
            // Items have the keyboard focus only in the active window.
            if (window->isActive()) {
                walk();
                return;
            }
            QObject::connect(window, &QWindow::activeChanged, window, walk, Qt::SingleShotConnection);
            window->requestActivate();
        });
    });
}
