/*
 * Keeps a folder of files within a size bound by deleting the oldest until the total is low
 * enough.
 */
#include "platform/ImageCacheTrim.h"

#include "core/LogCategories.h"
#include "platform/ImageValidators.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

qint64 trimImageCache(const QString& folder, qint64 maxBytes, const QDateTime& keepFrom)
{
    QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    qint64 total = 0;
    for (const QFileInfo& file : files)
        total += file.size();
    if (total <= maxBytes)
        return 0;

    std::sort(files.begin(), files.end(), [](const QFileInfo& a, const QFileInfo& b) {
        return a.lastModified() < b.lastModified();
    });
    // With the loader's bound of 256 MiB the target is 192 MiB, so a trimmed folder has room to
    // grow before it is trimmed again.
    const qint64 target = maxBytes / 4 * 3;
    qint64 removed = 0;
    for (QFileInfo& file : files) {
        if (total - removed <= target)
            break;
        // Looked at again just before it goes: a hit may have renewed it since the listing.
        file.refresh();
        // Skipped rather than ending the loop: a file renewed after the sort may still be followed
        // by older ones.
        if (!file.exists() || file.lastModified() >= keepFrom)
            continue;
        const qint64 size = file.size();
        if (QFile::remove(file.filePath())) {
            removed += size;
            QFile::remove(imageValidators::pathFor(file.filePath()));
        }
    }
    qCInfo(lcImages) << "picture cache trimmed by" << removed << "bytes of" << total;
    return removed;
}
