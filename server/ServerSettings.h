#pragma once

#include "Json.h"

#include <string>
#include <utility>
#include <vector>

class Database;

// The operator-editable settings table: the switches the content answers carry in
// `SettingsResult`, the message of the day, the broadcast message and the comment rules.
namespace settings {

using Overrides = std::vector<std::pair<std::string, std::string>>;

// Writes the built-in defaults for keys that have no row yet.
void ensureDefaults(Database& db);

// Gives a new connection the settings overridden for this run of the server, kept beside the
// stored values (in a temporary table of the connection) without touching them.
void prepareConnection(Database& db, const Overrides& overrides);

// The override of this run if there is one, else the stored value, else empty.
[[nodiscard]] std::string read(Database& db, const std::string& key);
void write(Database& db, const std::string& key, const std::string& value);

// The `SettingsResult` object of the home feed and details answers.
[[nodiscard]] Json settingsResult(Database& db);

} // namespace settings
