/*
 * Builds SQLite files in a temporary folder and hands them back as byte arrays, so callers hold
 * whole databases after the folder is gone. Both builders finish by calling read() on the file
 * they made, and damaged() works on such bytes in memory; write() puts bytes on disk.
 */
#include "LibraryFiles.h"

#include "library/LibraryDatabase.h"

#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

namespace libraryFiles {

QByteArray withFavourites(const QStringList& favourites)
{
    // Declared before the library, so it is destroyed after it.
    QTemporaryDir dir;
    const LibraryDatabase library(dir.filePath(QStringLiteral("animeDB.sqlite")));
    library.CreateDBAndTables();
    for (const QString& id : favourites)
        library.addToList(id, ListKind::Favourites);
    return read(library.path());
}

QByteArray foreignDatabase()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("other.sqlite"));
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db,
        "CREATE TABLE users (id INTEGER PRIMARY KEY, name TEXT);"
        "INSERT INTO users (name) VALUES ('someone');",
        nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return read(path);
}

QByteArray damaged(QByteArray database)
{
    // The page size is stored big-endian at offset 16; 1 stands for 65536.
    const int stored = (uchar(database.at(16)) << 8) | uchar(database.at(17));
    const qsizetype pageSize = stored == 1 ? 65536 : stored;
    // With 4096-byte pages, bytes 0 to 4095 stay whole, header included, and everything after them
    // is overwritten; a one-page file comes back unchanged.
    for (qsizetype i = pageSize; i < database.size(); ++i)
        database[i] = char(0xA5 ^ (i & 0xff));
    return database;
}

QByteArray read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

} // namespace libraryFiles
