#pragma once

#include <filesystem>
#include <mutex>
#include <string>

class Database;
class Outbox;

// What every command handler may use. Handlers run one at a time under `lock`, so the single
// database connection and the files under the data folder never see two writers at once.
struct ServerContext {
    Database& db;
    Outbox& outbox;
    std::string passphrase;
    std::filesystem::path backupsDir;
    std::filesystem::path uploadsDir;
    std::mutex lock;
};
