#pragma once

#include "library/ListKind.h"

#include <QString>
#include <QStringList>
#include <QVariant>

class SqliteDatabase;

// The on-device library ("animeDB.sqlite"): the personal lists, the seen episodes, the recently
// watched titles and the reported comments. One function per operation; each opens the file, runs
// its statements in order and closes it again, so nothing is held between operations and a
// restored file is picked up by the next call.
//
// Identifiers are taken as they arrive from server answers: a QString, a number or a QJsonValue
// (wrapped in the QVariant). The columns store both forms as the same text, and results are text.
// Failures are logged and otherwise silent: a failed query gives no rows, a failed count 0.
class LibraryDatabase final {
public:
    explicit LibraryDatabase(QString path);

    [[nodiscard]] QString path() const { return m_path; }

    // Every launch: sets a damaged file aside (libraryFile::setAsideIfCorrupt), creates missing
    // tables and migrates a legacy `Favorite` table into `Favor`.
    void CreateDBAndTables() const;

    // Personal lists (`Favor`).
    [[nodiscard]] qint64 favouriteState(const QVariant& animeId) const; // non-zero: on some list
    void removeFromLists(const QVariant& animeId) const;
    void addToList(const QVariant& animeId, ListKind kind) const; // only when favouriteState() was 0
    [[nodiscard]] QStringList listByKind(ListKind kind) const;
    [[nodiscard]] QStringList allListedTitles() const;

    // Seen episodes (`Seen`) and recently watched titles (`lastSeenArray`).
    [[nodiscard]] QStringList loadSeenSet(const QVariant& animeId) const;
    void markEpisodeSeen(const QVariant& episodeId, const QVariant& animeId) const;
    // Marks the episode and moves the title to the end of the recently watched order. The
    // caller skips it while the `enableSeen` preference is set.
    void recordWatching(const QVariant& episodeId, const QVariant& animeId) const;
    void unmarkEpisode(const QVariant& episodeId) const; // whatever title the rows carry
    void clearTitleMarks(const QVariant& animeId) const;
    void clearAllMarks() const;
    [[nodiscard]] QStringList loadLastSeen() const; // oldest first
    void clearLastSeen() const;

    // Reported comments.
    [[nodiscard]] qint64 commentReportedState(const QVariant& commentId) const; // non-zero: reported
    void recordReportedComment(const QVariant& commentId) const;

    // The library usage counts: favourites of kind "0" and seen episodes (both 0 when the file
    // cannot be read). What they unlock is the home feed's rule.
    struct UsageCounts {
        qsizetype favourites = 0;
        qsizetype seen = 0;
    };
    [[nodiscard]] UsageCounts getFavoritesAndSeenEpCount() const;

private:
    static void markSeen(SqliteDatabase& db, const QVariant& episodeId, const QVariant& animeId);
    static void migrateLegacyFavorites(SqliteDatabase& db);

    QString m_path;
};
