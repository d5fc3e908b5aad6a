#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class Database;

// Connections to the server's database for requests served at the same time. A request borrows
// one for its whole run and gives it back; one is opened when none is free, so there are never
// more than requests that were in flight at once. All of them share one write turn.
class ConnectionPool {
public:
    // `prepare` runs once on every new connection (per-connection state such as temporary tables).
    ConnectionPool(std::string path, std::function<void(Database&)> prepare);
    ~ConnectionPool();
    ConnectionPool(const ConnectionPool&) = delete;
    ConnectionPool& operator=(const ConnectionPool&) = delete;

    class Lease {
    public:
        Lease(ConnectionPool& pool, std::unique_ptr<Database> db);
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        [[nodiscard]] Database& db() const { return *m_db; }

    private:
        ConnectionPool& m_pool;
        std::unique_ptr<Database> m_db;
    };

    [[nodiscard]] Lease borrow();

private:
    std::string m_path;
    std::function<void(Database&)> m_prepare;
    std::shared_ptr<std::mutex> m_writeTurn;
    std::mutex m_lock;
    std::vector<std::unique_ptr<Database>> m_idle;
};
