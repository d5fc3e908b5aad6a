#pragma once

#include <filesystem>

class Database;
class Outbox;

// Loads the demo catalogue (tab-separated files and news pages in `seedDir`) into a database
// that has never been seeded. Returns false, changing nothing, when it was seeded before.
// Throws std::runtime_error naming the file and column when the catalogue is inconsistent.
bool seedDemoCatalogue(Database& db, Outbox& outbox, const std::filesystem::path& seedDir);
