#pragma once

#include <filesystem>
#include <string>

class ConnectionPool;
class Database;
class Outbox;

// What the whole server shares between the requests it serves at the same time.
struct ServerResources {
    ConnectionPool& connections;
    Outbox& outbox;
    std::string passphrase;
    std::filesystem::path backupsDir;
    std::filesystem::path uploadsDir;
};

// What one command handler may use: a database connection of its own for the request's whole
// run and the shared parts. Handlers of different requests run at the same time; writes go
// through a Transaction, which lets one writer at a time in.
struct ServerContext {
    Database& db;
    Outbox& outbox;
    const std::string& passphrase;
    const std::filesystem::path& backupsDir;
    const std::filesystem::path& uploadsDir;

    [[nodiscard]] static ServerContext of(const ServerResources& resources, Database& db)
    {
        return { db, resources.outbox, resources.passphrase, resources.backupsDir, resources.uploadsDir };
    }
};
