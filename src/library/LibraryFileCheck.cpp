/*
 * Judges a database file by SQLite's own account of it and moves a damaged one out of the way.
 * examine() opens the file, runs the check and then lists the tables, and turns a failure at any
 * of these steps into a verdict through failed(), so a caller gets a judgement and a reason
 * instead of a result code. setAsideIfCorrupt() acts on an Unsound verdict alone. It renames after
 * examine() has closed its connection, first the file and then its companions.
 */
#include "library/LibraryFileCheck.h"

#include "core/LogCategories.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <array>

namespace libraryFile {
namespace {

// Damage reported by SQLite itself, as opposed to a file it could not get at.
bool isDamage(int rc)
{
    // Extended result codes carry the primary code in their low byte: SQLITE_CORRUPT_INDEX is 779,
    // and 779 & 0xff is 11, which is SQLITE_CORRUPT.
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Has to run while `db` is still open, because the message is read from the connection. Without a
// connection the general text for `rc` is used.
Verdict failed(sqlite3* db, int rc, const char* step)
{
    Verdict verdict;
    verdict.kind = isDamage(rc) ? Verdict::Kind::Unsound : Verdict::Kind::Unchecked;
    verdict.problem = QStringLiteral("%1: %2").arg(
        QLatin1String(step), QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
    return verdict;
}

// The first column of every row; false (with the code in `rc`) when preparing or stepping failed.
bool rowsOf(sqlite3* db, const char* sql, QStringList& rows, int& rc)
{
    sqlite3_stmt* statement = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) {
        // Nothing was compiled, so the statement is null here, which sqlite3_finalize accepts.
        sqlite3_finalize(statement);
        return false;
    }
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        // SQLite reuses this buffer at the next step, so the text is copied at once. A NULL column
        // becomes a null string, which keeps one entry per row.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        rows.append(text ? QString::fromUtf8(text) : QString());
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE)
        return false;
    // A finished query ends with SQLITE_DONE; callers see SQLITE_OK as for any other success.
    rc = SQLITE_OK;
    return true;
}

} // namespace

Verdict examine(const QString& path, Depth depth)
{
    if (!QFileInfo(path).isFile())
        return { Verdict::Kind::Unchecked, QStringLiteral("no such file"), {} };

    sqlite3* db = nullptr;
    // SQLite reads the content lazily, so a file that is no database can open without complaint
    // and fail at the check instead.
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    Verdict verdict;
    if (rc != SQLITE_OK) {
        verdict = failed(db, rc, "open");
    } else {
        QStringList report;
        // The argument 1 ends the check at the first problem, which is enough for a verdict.
        const char* check = depth == Depth::Quick ? "PRAGMA quick_check(1)" : "PRAGMA integrity_check(1)";
        QStringList tables;
        if (!rowsOf(db, check, report, rc)) {
            verdict = failed(db, rc, "check");
        } else if (report != QStringList { QStringLiteral("ok") }) {
            // Here the check itself ran, and the damage came back as a row of text rather than as
            // a result code.
            verdict.kind = Verdict::Kind::Unsound;
            verdict.problem = QStringLiteral("check: ") + report.join(QLatin1Char(' '));
        } else if (!rowsOf(db, "SELECT name FROM sqlite_master WHERE type = 'table'", tables, rc)) {
            verdict = failed(db, rc, "tables");
        } else {
            verdict.kind = Verdict::Kind::Sound;
            verdict.tables = tables;
        }
    }
    // A failed open can still leave a handle to release, and closing null does nothing. rowsOf()
    // has finalized its statements by now; an unfinalized one would make the close fail.
    sqlite3_close(db);
    return verdict;
}

bool isLibraryTable(const QString& name)
{
    static const std::array<QString, 5> kLibraryTables { QStringLiteral("Favor"), QStringLiteral("Seen"),
        QStringLiteral("lastSeenArray"), QStringLiteral("reportedComments"), QStringLiteral("Favorite") };
    if (name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
        return true; // SQLite's own (the AUTOINCREMENT counters, statistics)
    for (const QString& table : kLibraryTables) {
        if (name.compare(table, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The order matters: setAsideIfCorrupt() pairs the old and new names by index.
QStringList companionPaths(const QString& path)
{
    return { path + QStringLiteral("-journal"), path + QStringLiteral("-wal"), path + QStringLiteral("-shm") };
}

QString setAsideIfCorrupt(const QString& path, const QString& what)
{
    // An empty file is what a first opening leaves: SQLite takes it for an empty database.
    const QFileInfo info(path);
    if (!info.isFile() || info.size() == 0)
        return {};
    const Verdict verdict = examine(path, Depth::Quick);
    // A busy or unreadable file is no proof of damage, so it stays in place.
    if (verdict.kind == Verdict::Kind::Unchecked) {
        qCWarning(lcLibrary).noquote() << "The" << what << path << "could not be checked -" << verdict.problem;
        return {};
    }
    if (verdict.sound())
        return {};

    // A name taken by an earlier failure is not reused.
    const QString stem = path + QStringLiteral(".corrupt-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = stem;
    // A second failure within the same second gets the stem plus "-2", the next one "-3".
    for (int n = 2; QFile::exists(aside); ++n)
        aside = stem + QLatin1Char('-') + QString::number(n);
    if (!QFile::rename(path, aside)) {
        qCCritical(lcLibrary).noquote() << "The" << what << path << "is damaged (" << verdict.problem
                                        << ") and could not be moved aside";
        return {};
    }
    // A journal left beside the damaged file would be played into the fresh one: it goes too.
    const QStringList companions = companionPaths(path);
    // The companions take the new base name, so SQLite still finds them beside the damaged file
    // when it is inspected.
    const QStringList asideCompanions = companionPaths(aside);
    for (qsizetype i = 0; i < companions.size(); ++i) {
        if (QFile::exists(companions.at(i)) && !QFile::rename(companions.at(i), asideCompanions.at(i)))
            QFile::remove(companions.at(i));
    }
    qCWarning(lcLibrary).noquote() << "The" << what << path << "is damaged (" << verdict.problem
                                   << ") - moved aside to" << aside << "and starting with a fresh one";
    return aside;
}

} // namespace libraryFile
