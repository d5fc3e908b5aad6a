/*
 * Answers whether a URL scheme has a handler by collecting the desktop entry names listed for its
 * MIME type, then looking for one that exists as a file. The mimeapps.list files come first,
 * configuration folders before application folders, and give both names and removals; the
 * mimeinfo.cache files follow, filtered by all removals gathered. Nothing is kept between calls,
 * so every answer reads the files again.
 */
#include "platform/SchemeHandlers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>

namespace SchemeHandlers {

namespace {

// The desktop entries one section of a desktop-entry-style file lists for `mimeType`.
QStringList entriesIn(const QString& path, const QString& section, const QString& mimeType)
{
    QFile file(path);
    // A missing or unreadable file counts as one that lists nothing, since few folders hold every
    // list.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList entries;
    bool inSection = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inSection = line == QLatin1Char('[') + section + QLatin1Char(']');
            continue;
        }
        if (!inSection)
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Skips lines with no key; the key must match whole and in case.
        if (equals <= 0 || line.left(equals).trimmed() != mimeType)
            continue;
        // "x-scheme-handler/mailto=a.desktop;b.desktop;" yields two entries: the empty part after
        // the last semicolon is dropped.
        for (const QString& entry : line.mid(equals + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            entries.append(entry.trimmed());
    }
    return entries;
}

bool entryExists(const QString& entry, const QStringList& applicationDirs)
{
    // A slash would let a listed name lead out of the application folders.
    if (!entry.endsWith(QLatin1String(".desktop")) || entry.contains(QLatin1Char('/')))
        return false;
    for (const QString& dir : applicationDirs) {
        if (QFileInfo::exists(QDir(dir).filePath(entry)))
            return true;
    }
    return false;
}

} // namespace

bool isRegistered(const QString& scheme, const QStringList& configDirs, const QStringList& applicationDirs)
{
    if (scheme.isEmpty())
        return false;
    // Schemes ignore case but the key comparison does not: "MAILTO" must become "mailto" to match.
    const QString mimeType = QStringLiteral("x-scheme-handler/") + scheme.toLower();

    QStringList lists;
    for (const QString& dir : configDirs)
        lists.append(QDir(dir).filePath(QStringLiteral("mimeapps.list")));
    for (const QString& dir : applicationDirs)
        lists.append(QDir(dir).filePath(QStringLiteral("mimeapps.list")));

    // An association removed by a more important list stays removed below it.
    QSet<QString> removed;
    QStringList candidates;
    for (const QString& list : lists) {
        for (const QString& entry : entriesIn(list, QStringLiteral("Default Applications"), mimeType)
                 + entriesIn(list, QStringLiteral("Added Associations"), mimeType)) {
            if (!removed.contains(entry))
                candidates.append(entry);
        }
        // Read after this list's own additions, so a removal affects only later lists and the
        // caches.
        for (const QString& entry : entriesIn(list, QStringLiteral("Removed Associations"), mimeType))
            removed.insert(entry);
    }
    for (const QString& dir : applicationDirs) {
        for (const QString& entry :
            entriesIn(QDir(dir).filePath(QStringLiteral("mimeinfo.cache")), QStringLiteral("MIME Cache"), mimeType)) {
            if (!removed.contains(entry))
                candidates.append(entry);
        }
    }
    // Lists can still name an uninstalled application, so a name alone proves nothing.
    return std::any_of(candidates.cbegin(), candidates.cend(),
        [&](const QString& entry) { return entryExists(entry, applicationDirs); });
}

bool isRegistered(const QString& scheme)
{
    return isRegistered(scheme, QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation),
        QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation));
}

} // namespace SchemeHandlers
