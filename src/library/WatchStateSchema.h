/*
 * Holds the SQL and the setting keys of the watch-state file: one table each for episodes, titles
 * and settings, all keyed by a text id. The statements work by position: a reader takes columns by
 * their index in the SELECT, and a writer binds values in the order of the placeholders. A changed
 * column list therefore has to change in the table, the SELECT, the upsert and the code around
 * them together.
 */
#pragma once

#include <QString>

// The watch-state file's tables, shared by the store that reads them and the writer that
// fills them. Times are milliseconds since the epoch (UTC).
namespace watchStateSchema {

// IF NOT EXISTS leaves an existing table as it is, so a column added here does not reach files
// made earlier.
inline const QString kCreateEpisodes = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS episodeWatch (episodeId TEXT PRIMARY KEY NOT NULL, titleId TEXT, "
    "episodeName TEXT, titleName TEXT, episodeImage TEXT, episodeImage300 TEXT, titleImage TEXT, "
    "quality TEXT, cmode TEXT, position REAL NOT NULL DEFAULT 0, duration REAL NOT NULL DEFAULT 0, "
    "lastPlayed INTEGER NOT NULL DEFAULT 0, finished INTEGER NOT NULL DEFAULT 0)");
inline const QString kCreateTitles = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS titleMemory (titleId TEXT PRIMARY KEY NOT NULL, speed REAL NOT NULL "
    "DEFAULT 1, audioLang TEXT, audioTitle TEXT, subLang TEXT, subTitle TEXT, introLength REAL NOT "
    "NULL DEFAULT 0, poster TEXT)");
inline const QString kCreateSettings
    = QStringLiteral("CREATE TABLE IF NOT EXISTS watchSettings (key TEXT PRIMARY KEY NOT NULL, value TEXT)");

// WatchStateStore::load() reads these by number, from episodeId at 0 to finished at 12.
inline const QString kSelectEpisodes = QStringLiteral(
    "SELECT episodeId, titleId, episodeName, titleName, episodeImage, episodeImage300, titleImage, "
    "quality, cmode, position, duration, lastPlayed, finished FROM episodeWatch");
// REPLACE deletes the old row before inserting, so a column left out would fall back to its
// default instead of keeping its value.
inline const QString kUpsertEpisode = QStringLiteral(
    "INSERT OR REPLACE INTO episodeWatch (episodeId, titleId, episodeName, titleName, episodeImage, "
    "episodeImage300, titleImage, quality, cmode, position, duration, lastPlayed, finished) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
inline const QString kDeleteEpisode = QStringLiteral("DELETE FROM episodeWatch WHERE episodeId = ?");

inline const QString kSelectTitles = QStringLiteral(
    "SELECT titleId, speed, audioLang, audioTitle, subLang, subTitle, introLength, poster FROM titleMemory");
inline const QString kUpsertTitle = QStringLiteral(
    "INSERT OR REPLACE INTO titleMemory (titleId, speed, audioLang, audioTitle, subLang, subTitle, "
    "introLength, poster) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");

// Values are text whatever they mean; load() converts them by key and passes over keys it does not
// know.
inline const QString kSelectSettings = QStringLiteral("SELECT key, value FROM watchSettings");
inline const QString kUpsertSetting
    = QStringLiteral("INSERT OR REPLACE INTO watchSettings (key, value) VALUES (?, ?)");

// Setting keys.
inline const QString kAutoplayNext = QStringLiteral("autoplayNext");
// A decimal number, kept between 0 and 100 by the store.
inline const QString kVolume = QStringLiteral("volume");
// "1" for muted, "0" for not.
inline const QString kMuted = QStringLiteral("muted");

} // namespace watchStateSchema
