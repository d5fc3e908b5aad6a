/*
 * Builds a real SQLite database in a temporary folder, closes it so that its content is in the
 * file, and returns the file's bytes; the folder goes away on return.
 */
#include "LibraryFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

std::string libraryFile(const std::string& marker)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("animeDB.sqlite");
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    const std::string sql = "CREATE TABLE favorite (animeID TEXT, favType TEXT);"
                            "INSERT INTO favorite VALUES ('"
        + marker + "', '0');";
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll().toStdString();
}
