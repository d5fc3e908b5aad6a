#include "library/LibraryRestore.h"

#include "core/LogCategories.h"
#include "library/LibraryFileCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// The bytes reach the disk before the rename makes them the library: after a power cut the
// library is the old file or the whole new one.
bool syncToDisk(QFile& file)
{
    if (!file.flush())
        return false;
#ifdef Q_OS_WIN
    return _commit(file.handle()) == 0;
#else
    return fsync(file.handle()) == 0;
#endif
}

// The rename itself is made durable through the folder.
void syncFolder(const QString& folder)
{
#ifndef Q_OS_WIN
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    fsync(fd);
    ::close(fd);
#else
    Q_UNUSED(folder)
#endif
}

quint32 bigEndian(const QByteArray& bytes, int offset)
{
    return (quint32(uchar(bytes.at(offset))) << 24) | (quint32(uchar(bytes.at(offset + 1))) << 16)
        | (quint32(uchar(bytes.at(offset + 2))) << 8) | quint32(uchar(bytes.at(offset + 3)));
}

// A database file states its own page size and, when the header is current, its page count; a
// file cut short (a download that ended early) disagrees with them even where SQLite, which reads
// missing bytes as zeros, would find nothing wrong.
bool wholeByItsHeader(const QString& path, QString& problem)
{
    QFile file(path);
    const QByteArray header = file.open(QIODevice::ReadOnly) ? file.read(100) : QByteArray();
    if (header.size() < 100 || !header.startsWith(QByteArray("SQLite format 3", 16))) {
        problem = QStringLiteral("not a SQLite database");
        return false;
    }
    const quint32 stored = (quint32(uchar(header.at(16))) << 8) | uchar(header.at(17));
    const qint64 pageSize = stored == 1 ? 65536 : stored;
    const qint64 size = file.size();
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0 || size % pageSize != 0) {
        problem = QStringLiteral("incomplete: %1 bytes in pages of %2").arg(size).arg(pageSize);
        return false;
    }
    // The page count at offset 28 is current when the change counter equals "valid for".
    const quint32 pages = bigEndian(header, 28);
    if (pages != 0 && bigEndian(header, 24) == bigEndian(header, 92) && qint64(pages) * pageSize != size) {
        problem = QStringLiteral("incomplete: %1 bytes for %2 pages of %3").arg(size).arg(pages).arg(pageSize);
        return false;
    }
    return true;
}

bool copyInto(const QString& from, QFile& to, QString& problem)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        problem = QStringLiteral("cannot read the download: ") + source.errorString();
        return false;
    }
    constexpr qint64 kChunk = 256 * 1024;
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(kChunk);
        if (chunk.isEmpty() && source.error() != QFileDevice::NoError) {
            problem = QStringLiteral("cannot read the download: ") + source.errorString();
            return false;
        }
        if (to.write(chunk) != chunk.size()) {
            problem = QStringLiteral("cannot stage the download: ") + to.errorString();
            return false;
        }
    }
    if (!syncToDisk(to)) {
        problem = QStringLiteral("cannot write the staged copy to the disk: ") + to.errorString();
        return false;
    }
    return true;
}

} // namespace

LibraryRestore::LibraryRestore(QString libraryPath)
    : m_libraryPath(std::move(libraryPath))
{
}

QString LibraryRestore::stagingPrefix() const
{
    return m_libraryPath + QStringLiteral(".restore-");
}

void LibraryRestore::removeLeftovers() const
{
    const QFileInfo library(m_libraryPath);
    const QDir folder = library.absoluteDir();
    const QString pattern = library.fileName() + QStringLiteral(".restore-*");
    for (const QString& name : folder.entryList({ pattern }, QDir::Files | QDir::Hidden))
        QFile::remove(folder.filePath(name));
}

void LibraryRestore::settleOldLibrary() const
{
    // A journal left by a crash belongs to the old file; renamed over, the new file would have
    // it played into it. Reading the old file lets SQLite finish or undo what the journal holds
    // and remove it; what remains beside a file that cannot be read goes with that file.
    const QStringList companions = libraryFile::companionPaths(m_libraryPath);
    if (std::none_of(companions.cbegin(), companions.cend(), [](const QString& p) { return QFile::exists(p); }))
        return;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(m_libraryPath.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
        sqlite3_exec(db, "SELECT COUNT(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    sqlite3_close(db); // the last connection to a write-ahead-logged file checkpoints and removes the log
    for (const QString& path : companions) {
        if (QFile::exists(path)) {
            qCWarning(lcLibrary).noquote() << "Removing" << path << "before the library is replaced";
            QFile::remove(path);
        }
    }
}

LibraryRestore::Result LibraryRestore::replaceWith(const QString& downloadPath) const
{
    const auto refuse = [](const QString& problem) {
        qCWarning(lcLibrary).noquote() << "Restore refused, the library stays as it was:" << problem;
        return Result { false, problem };
    };

    removeLeftovers();
    const QFileInfo download(downloadPath);
    if (!download.isFile())
        return refuse(QStringLiteral("the download is missing"));
    // SQLite takes an empty file for an empty database; a stored copy is never empty.
    if (download.size() == 0)
        return refuse(QStringLiteral("the download is empty"));

    QTemporaryFile staged(stagingPrefix() + QStringLiteral("XXXXXX"));
    if (!staged.open())
        return refuse(QStringLiteral("cannot stage the download: ") + staged.errorString());
    const QString stagedPath = staged.fileName();
    QString problem;
    if (!copyInto(downloadPath, staged, problem))
        return refuse(problem);
    staged.close();

    // What is judged is what will be renamed into place.
    if (!wholeByItsHeader(stagedPath, problem))
        return refuse(problem);
    const libraryFile::Verdict verdict = libraryFile::examine(stagedPath, libraryFile::Depth::Full);
    if (!verdict.sound())
        return refuse(QStringLiteral("not a sound database: ") + verdict.problem);
    for (const QString& table : verdict.tables) {
        if (!libraryFile::isLibraryTable(table))
            return refuse(QStringLiteral("not a library: it holds the table ") + table);
    }

    settleOldLibrary();
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(stagedPath).toStdString(),
        QFile::encodeName(m_libraryPath).toStdString(), error);
    if (error)
        return refuse(QStringLiteral("cannot replace the library: ") + QString::fromStdString(error.message()));
    staged.setAutoRemove(false); // its name is the library's now
    syncFolder(QFileInfo(m_libraryPath).absolutePath());
    qCInfo(lcLibrary).noquote() << "The library was replaced by a restored copy of" << download.size() << "bytes";
    return { true, {} };
}
