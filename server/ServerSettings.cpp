/*
 * Keeps settings in a table and lets values given for a single run shadow them. ensureDefaults
 * fills gaps in the stored table, prepareConnection gives a connection its override table, and
 * read looks there before the stored row. Because read names that temporary table, a connection
 * must pass through prepareConnection before read or settingsResult uses it.
 */
#include "ServerSettings.h"

#include "Database.h"

#include <array>

namespace settings {

namespace {

struct Default {
    const char* key;
    const char* value;
    const char* note;
};

// The array size must match the list: with fewer entries, the remaining ones would hold null
// pointers.
constexpr std::array<Default, 11> kDefaults = { {
    { "version", "6.3", "newest client version; a client older than this asks its user to update" },
    { "EnableDownload", "1", "\"3\" hides the download controls of the episode screen" },
    { "HidePlayButton", "0", "\"1\" hides the play controls of the episode screen" },
    { "showPurchaseButtonForRigserUserOnly", "0", "\"1\" switches the client to its comment-centred layout" },
    { "motd.id", "1", "message of the day: change the id to show a message again" },
    { "motd.title", "", "message of the day: title" },
    { "motd.message", "", "message of the day: text (shown when 2 characters or longer)" },
    { "broadcast.message", "", "message.json: shown by clients that cannot load the home feed" },
    { "rules.enabled", "1", "\"1\" lets clients show the comment rules" },
    { "rules.title", "قوانين التعليقات", "comment rules: title" },
    { "rules.message", "", "comment rules: text" },
} };

} // namespace

// OR IGNORE keeps a row that already exists, so a value the operator changed survives this call.
void ensureDefaults(Database& db)
{
    auto insert = db.prepare("INSERT OR IGNORE INTO settings (key, value, note) VALUES (?, ?, ?)");
    for (const auto& entry : kDefaults) {
        insert.bind(1, entry.key).bind(2, entry.value).bind(3, entry.note).run();
        insert.reset();
    }
}

// A temporary table belongs to one SQLite connection, so this is needed for each new one. Of
// repeated keys in the list, the last wins.
void prepareConnection(Database& db, const Overrides& overrides)
{
    db.executeScript(
        "CREATE TEMP TABLE IF NOT EXISTS setting_overrides (key TEXT PRIMARY KEY, value TEXT NOT NULL)");
    auto insert = db.prepare("INSERT OR REPLACE INTO temp.setting_overrides (key, value) VALUES (?, ?)");
    for (const auto& [key, value] : overrides) {
        insert.bind(1, key).bind(2, value).run();
        insert.reset();
    }
}

std::string read(Database& db, const std::string& key)
{
    // COALESCE takes the first value that isn't NULL, so an override set to empty text still hides
    // the stored value.
    auto query = db.prepare("SELECT COALESCE((SELECT value FROM temp.setting_overrides WHERE key = ?1),"
                            " (SELECT value FROM settings WHERE key = ?1))");
    query.bind(1, key);
    return query.step() ? query.text(0) : std::string();
}

// Changes the stored row only; while the connection has an override for the key, read keeps
// returning that. The note of an existing row is left alone.
void write(Database& db, const std::string& key, const std::string& value)
{
    db.prepare("INSERT INTO settings (key, value) VALUES (?, ?) ON CONFLICT(key) DO UPDATE SET value = "
               "excluded.value")
        .bind(1, key)
        .bind(2, value)
        .run();
}

Json settingsResult(Database& db)
{
    Json message = Json::object({
        { "id", read(db, "motd.id") },
        { "title", read(db, "motd.title") },
        { "message", read(db, "motd.message") },
    });
    return Json::object({
        { "version", read(db, "version") },
        { "message", std::move(message) },
        { "EnableDownload", read(db, "EnableDownload") },
        { "HidePlayButton", read(db, "HidePlayButton") },
        { "showPurchaseButtonForRigserUserOnly", read(db, "showPurchaseButtonForRigserUserOnly") },
    });
}

} // namespace settings
