#include "library/LibraryDatabase.h"

#include "core/LogCategories.h"
#include "library/LibraryFileCheck.h"
#include "library/SqliteDatabase.h"

#include <array>
#include <utility>

namespace {
// The tables' creating statements, kept word for word: files made by earlier versions hold the
// same schema text.
const QString kCreateFavor
    = QStringLiteral("CREATE TABLE Favor (id INTEGER PRIMARY KEY  AUTOINCREMENT  NOT NULL , "
                     "animeID VARCHAR NOT NULL, favType VARCHAR NOT NULL default '0')");
const QString kCreateSeen
    = QStringLiteral("CREATE TABLE Seen (id INTEGER PRIMARY KEY  AUTOINCREMENT  NOT NULL , "
                     "epID VARCHAR NOT NULL , animeID VARCHAR NOT NULL )");
const QString kCreateLastSeen = QStringLiteral("CREATE TABLE lastSeenArray (id INTEGER PRIMARY KEY  "
                                               "AUTOINCREMENT  NOT NULL ,animeID VARCHAR NOT NULL )");
const QString kCreateReported = QStringLiteral("CREATE TABLE reportedComments (id INTEGER PRIMARY KEY  "
                                               "AUTOINCREMENT  NOT NULL ,commentID VARCHAR NOT NULL )");

// One connection for the duration of an operation; closed when it goes out of scope.
class Session {
public:
    explicit Session(const QString& path)
        : m_db(path)
    {
        m_db.open();
    }
    SqliteDatabase* operator->() { return &m_db; }
    SqliteDatabase& operator*() { return m_db; }

private:
    SqliteDatabase m_db;
};
} // namespace

LibraryDatabase::LibraryDatabase(QString path)
    : m_path(std::move(path))
{
}

void LibraryDatabase::CreateDBAndTables() const
{
    // A damaged file would make every operation fail quietly for ever and the lists look empty:
    // it is set aside and the library starts afresh below.
    libraryFile::setAsideIfCorrupt(m_path);
    Session db(m_path);
    if (!db->isOpen())
        return;
    const std::array<std::pair<QString, QString>, 4> tables { {
        { QStringLiteral("Favor"), kCreateFavor },
        { QStringLiteral("Seen"), kCreateSeen },
        { QStringLiteral("lastSeenArray"), kCreateLastSeen },
        { QStringLiteral("reportedComments"), kCreateReported },
    } };
    QStringList missing;
    for (const auto& [name, statement] : tables) {
        if (!db->tableExists(name))
            missing.append(statement);
    }
    // The missing tables are made in one transaction: on the first launch that is one wait for
    // the disk instead of one per table. A statement that fails leaves the others to be committed,
    // as it did when each ran on its own.
    if (!missing.isEmpty()) {
        const bool grouped = db->update(QStringLiteral("BEGIN"));
        for (const QString& statement : std::as_const(missing))
            db->update(statement);
        if (grouped && !db->update(QStringLiteral("COMMIT"))) {
            qCWarning(lcLibrary) << "The library tables were not created; the next launch tries again";
            db->update(QStringLiteral("ROLLBACK"));
        }
    }
    if (db->tableExists(QStringLiteral("Favorite")))
        migrateLegacyFavorites(*db);
}

void LibraryDatabase::migrateLegacyFavorites(SqliteDatabase& db)
{
    // The legacy rows become favourites (the kind takes its default "0") and the old table goes.
    // All of it happens or none of it: dropping the table after a failed copy would lose the
    // user's favourites, and repeating a half-done copy at every launch would duplicate them.
    if (!db.update(QStringLiteral("BEGIN")))
        return;
    bool copied = true;
    const bool read
        = db.query(QStringLiteral("select * from Favorite"), {}, [&](const SqliteDatabase::Row& row) {
              if (copied)
                  copied = db.update(QStringLiteral("insert into Favor(animeID) values(?)"),
                      { row.text(QStringLiteral("animeID")) });
          });
    if (read && copied && db.update(QStringLiteral("DROP TABLE Favorite"))
        && db.update(QStringLiteral("COMMIT")))
        return;
    qCWarning(lcLibrary) << "The legacy favourites were not migrated; they stay for the next launch";
    db.update(QStringLiteral("ROLLBACK"));
}

qint64 LibraryDatabase::favouriteState(const QVariant& animeId) const
{
    Session db(m_path);
    return db->queryInt(QStringLiteral("SELECT COUNT(animeID) FROM Favor WHERE animeID = ? "), { animeId });
}

void LibraryDatabase::removeFromLists(const QVariant& animeId) const
{
    Session db(m_path);
    db->update(QStringLiteral("DELETE FROM Favor WHERE animeID = ?"), { animeId });
}

void LibraryDatabase::addToList(const QVariant& animeId, ListKind kind) const
{
    Session db(m_path);
    db->update(
        QStringLiteral("INSERT INTO Favor(animeID,favType) values(?,?)"), { animeId, listKindText(kind) });
}

QStringList LibraryDatabase::listByKind(ListKind kind) const
{
    Session db(m_path);
    return db->queryTexts(
        QStringLiteral("select animeID from Favor WHERE favType = ?"), { listKindText(kind) });
}

QStringList LibraryDatabase::allListedTitles() const
{
    Session db(m_path);
    return db->queryTexts(QStringLiteral("select animeID from Favor"));
}

QStringList LibraryDatabase::loadSeenSet(const QVariant& animeId) const
{
    Session db(m_path);
    return db->queryTexts(QStringLiteral("select epID from Seen WHERE animeID = ?"), { animeId });
}

void LibraryDatabase::markSeen(SqliteDatabase& db, const QVariant& episodeId, const QVariant& animeId)
{
    const qint64 count
        = db.queryInt(QStringLiteral("SELECT COUNT(epID) FROM Seen WHERE epID = ? AND animeID = ? "),
            { episodeId, animeId });
    if (count == 0)
        db.update(QStringLiteral("INSERT INTO Seen(epID,animeID) values(?,?)"), { episodeId, animeId });
}

void LibraryDatabase::markEpisodeSeen(const QVariant& episodeId, const QVariant& animeId) const
{
    Session db(m_path);
    markSeen(*db, episodeId, animeId);
}

void LibraryDatabase::recordWatching(const QVariant& episodeId, const QVariant& animeId) const
{
    Session db(m_path);
    markSeen(*db, episodeId, animeId);
    // Deleting and re-inserting gives the title the highest id: the end of the watched order.
    db->update(QStringLiteral("DELETE from lastSeenArray WHERE animeID = ?"), { animeId });
    db->update(QStringLiteral("INSERT INTO lastSeenArray(animeID) values(?)"), { animeId });
}

void LibraryDatabase::unmarkEpisode(const QVariant& episodeId) const
{
    Session db(m_path);
    db->update(QStringLiteral("DELETE from Seen WHERE epID = ?"), { episodeId });
}

void LibraryDatabase::clearTitleMarks(const QVariant& animeId) const
{
    Session db(m_path);
    db->update(QStringLiteral("DELETE from Seen WHERE animeID = ?"), { animeId });
}

void LibraryDatabase::clearAllMarks() const
{
    Session db(m_path);
    db->update(QStringLiteral("DELETE FROM Seen"));
}

QStringList LibraryDatabase::loadLastSeen() const
{
    Session db(m_path);
    return db->queryTexts(QStringLiteral("SELECT animeID FROM lastSeenArray ORDER BY id ASC"));
}

void LibraryDatabase::clearLastSeen() const
{
    Session db(m_path);
    db->update(QStringLiteral("DELETE FROM lastSeenArray"));
}

qint64 LibraryDatabase::commentReportedState(const QVariant& commentId) const
{
    Session db(m_path);
    return db->queryInt(
        QStringLiteral("SELECT COUNT(commentID) FROM reportedComments WHERE commentID = ? "), { commentId });
}

void LibraryDatabase::recordReportedComment(const QVariant& commentId) const
{
    Session db(m_path);
    db->update(QStringLiteral("INSERT INTO reportedComments (commentID) values(?)"), { commentId });
}

LibraryDatabase::UsageCounts LibraryDatabase::getFavoritesAndSeenEpCount() const
{
    Session db(m_path);
    return { db->queryTexts(QStringLiteral("select animeID from Favor WHERE favType = 0")).size(),
        db->queryTexts(QStringLiteral("select epID from Seen")).size() };
}
