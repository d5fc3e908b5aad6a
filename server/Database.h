#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

// Thrown for any SQLite failure; the request layer turns it into a JSON answer.
class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Statement;

// One SQLite connection, used by one thread at a time. Every value reaches SQL through bound
// parameters, never through text. Connections to one file that share `writeTurn` take turns
// for their write transactions, so a writer waits in line here instead of polling SQLite's
// lock and perhaps timing out.
class Database {
public:
    explicit Database(
        const std::string& path, std::shared_ptr<std::mutex> writeTurn = std::make_shared<std::mutex>());
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Runs a script of statements without parameters (schema creation only).
    void executeScript(std::string_view sql);
    [[nodiscard]] Statement prepare(std::string_view sql);
    [[nodiscard]] std::int64_t lastInsertId() const;
    [[nodiscard]] int changes() const;

    [[nodiscard]] sqlite3* handle() const { return m_db; }
    [[nodiscard]] std::mutex& writeTurn() const { return *m_writeTurn; }

private:
    sqlite3* m_db = nullptr;
    std::shared_ptr<std::mutex> m_writeTurn;
};

class Statement {
public:
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement& operator=(Statement&&) = delete;

    // Parameters are numbered from 1, in the order of the '?' marks.
    Statement& bind(int index, std::string_view text);
    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, int value) { return bind(index, static_cast<std::int64_t>(value)); }
    Statement& bindBlob(int index, std::string_view bytes);
    Statement& bindNull(int index);

    // Advances to the next row; false when there are no more rows.
    bool step();
    // Runs a statement that returns no rows.
    void run();
    void reset();

    [[nodiscard]] std::string text(int column) const;
    [[nodiscard]] std::int64_t integer(int column) const;
    [[nodiscard]] bool isNull(int column) const;

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

// A write transaction: waits for the connection's write turn, then begins at once as the writer
// (BEGIN IMMEDIATE), so what it reads stays current until it commits. Commits on commit(), rolls
// back when left without it (an exception on the way out). Not nested; slow work (password
// hashing, file writes that need not be undone) belongs before it.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    std::unique_lock<std::mutex> m_turn;
    Database& m_db;
    bool m_done = false;
};
