#include "platform/FreedMemory.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {
// Long enough for the closing player's slide to be over: walking the arenas holds each one's
// lock in turn, which the threads drawing that slide would otherwise wait for.
constexpr int kSettleMs = 1000;
} // namespace

void returnFreedMemory()
{
#if defined(__GLIBC__)
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    // Called from whichever thread let the memory go; the walk takes 10 to 15 ms after a
    // playback, so it runs on a pool thread, where no frame waits for it.
    QMetaObject::invokeMethod(
        app,
        [app] {
            QTimer::singleShot(
                kSettleMs, app, [] { QThreadPool::globalInstance()->start([] { malloc_trim(0); }); });
        },
        Qt::QueuedConnection);
#endif
}
