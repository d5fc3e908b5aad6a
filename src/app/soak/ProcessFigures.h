#pragma once

#include <QString>

class QQuickWindow;

// What a long session is judged by, read at one moment: the process's resident memory, open
// file descriptors and threads (from /proc/self), and its live objects (LiveObjects).
struct ProcessFigures {
    qint64 residentKib = -1;
    // The resident memory's kinds: anonymous (heaps, stacks, the graphics driver's own
    // buffers), file-backed (code and mapped files) and shared (the display's image buffers).
    qint64 anonymousKib = -1;
    qint64 fileBackedKib = -1;
    qint64 sharedKib = -1;
    qint64 heapKib = -1; // what the allocator has handed out and not taken back
    qint64 heapHeldKib = -1; // what it holds from the system for that, free parts included
    qint64 fileDescriptors = -1;
    qint64 threads = -1;
    qsizetype objects = -1;
    qsizetype quickItems = -1;
    qsizetype windowItems = -1; // the items under the window's content item
    qsizetype screens = -1;

    [[nodiscard]] static ProcessFigures read(QQuickWindow* window);
    // One report line: `soak-figures <label> resident-kib=N anonymous-kib=N file-kib=N
    // shared-kib=N heap-kib=N heap-held-kib=N descriptors=N threads=N objects=N quick-items=N
    // window-items=N screens=N`.
    [[nodiscard]] QString line(const QString& label) const;
};
