#pragma once

#include "Json.h"

#include <string>

class Database;

// The operator-editable settings table: the switches the content answers carry in
// `SettingsResult`, the message of the day, the broadcast message and the comment rules.
namespace settings {

// Writes the built-in defaults for keys that have no row yet, and prepares the overrides.
void ensureDefaults(Database& db);

// Overrides a setting for the life of this connection (this run of the server) without
// touching the stored value.
void overrideForThisRun(Database& db, const std::string& key, const std::string& value);

// The override of this run if there is one, else the stored value, else empty.
[[nodiscard]] std::string read(Database& db, const std::string& key);
void write(Database& db, const std::string& key, const std::string& value);

// The `SettingsResult` object of the home feed and details answers.
[[nodiscard]] Json settingsResult(Database& db);

} // namespace settings
