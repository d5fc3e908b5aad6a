/*
 * Reads the process's figures at one moment and formats them as a report line. The reading joins
 * three sources: the status fields and descriptor listing under /proc, the allocator's counters,
 * and the live-object hooks with a walk of the window's items. Figures without hooks or a window
 * to ask keep the -1 they start with.
 */
#include "app/soak/ProcessFigures.h"

#include "app/soak/LiveObjects.h"
#include "platform/ProcessStatus.h"

#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>

#include <cstdlib>

#include <dirent.h>
#include <malloc.h>

namespace {

// The entries of /proc/self/fd but the one the listing itself holds open.
qint64 openDescriptors()
{
    DIR* folder = opendir("/proc/self/fd");
    if (!folder)
        return -1;
    qint64 n = 0;
    while (const dirent* entry = readdir(folder)) {
        // With 0, 1 and 2 open and the listing on 3, the folder shows `.`, `..` and 0 to 3, and
        // the result is 3.
        if (entry->d_name[0] != '.' && std::atoi(entry->d_name) != dirfd(folder))
            ++n;
    }
    closedir(folder);
    return n;
}

qsizetype itemsUnder(const QQuickItem* item)
{
    // The item counts itself, so one without children gives 1.
    qsizetype n = 1;
    for (const QQuickItem* child : item->childItems())
        n += itemsUnder(child);
    return n;
}

} // namespace

ProcessFigures ProcessFigures::read(QQuickWindow* window)
{
    ProcessFigures figures;
    figures.residentKib = processStatusField("VmRSS");
    figures.anonymousKib = processStatusField("RssAnon");
    figures.fileBackedKib = processStatusField("RssFile");
    figures.sharedKib = processStatusField("RssShmem");
    figures.threads = processStatusField("Threads");
    const struct mallinfo2 heap = mallinfo2();
    // Blocks mapped on their own are only in hblkhd, so both figures add it: 3 MiB in use, a 5 MiB
    // arena and 2 MiB mapped give 5120 and 7168.
    figures.heapKib = qint64((heap.uordblks + heap.hblkhd) / 1024);
    figures.heapHeldKib = qint64((heap.arena + heap.hblkhd) / 1024);
    figures.fileDescriptors = openDescriptors();
    // Without the hooks the set is empty, and its zeros would pass for real counts.
    if (liveObjects::installed()) {
        const liveObjects::Counts counts = liveObjects::count();
        figures.objects = counts.objects;
        figures.quickItems = counts.quickItems;
        figures.screens = counts.screens;
    }
    if (window && window->contentItem())
        figures.windowItems = itemsUnder(window->contentItem());
    return figures;
}

QString ProcessFigures::line(const QString& label) const
{
    // Each arg() fills the lowest marker left, so the calls must keep the order of the names.
    return QStringLiteral("soak-figures %1 resident-kib=%2 anonymous-kib=%3 file-kib=%4 shared-kib=%5 "
                          "heap-kib=%6 heap-held-kib=%7 descriptors=%8 threads=%9 ")
               .arg(label)
               .arg(residentKib)
               .arg(anonymousKib)
               .arg(fileBackedKib)
               .arg(sharedKib)
               .arg(heapKib)
               .arg(heapHeldKib)
               .arg(fileDescriptors)
               .arg(threads)
        + QStringLiteral("objects=%1 quick-items=%2 window-items=%3 screens=%4")
              .arg(objects)
              .arg(quickItems)
              .arg(windowItems)
              .arg(screens);
}
