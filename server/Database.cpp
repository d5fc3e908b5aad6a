/*
 * Wraps the SQLite C API so that failed opens, scripts, prepares, binds and steps surface as
 * DatabaseError. A Database opens and configures the connection, and the Statements it prepares
 * are bound, stepped and read through the same handle. A Transaction holds the shared write turn
 * from before BEGIN IMMEDIATE until after its COMMIT or ROLLBACK.
 */
#include "Database.h"

#include <sqlite3.h>

#include <utility>

namespace {

constexpr int kBusyTimeoutMs = 30000;

[[noreturn]] void fail(sqlite3* db, const std::string& what)
{
    throw DatabaseError(what + ": " + (db ? sqlite3_errmsg(db) : "no connection"));
}

} // namespace

Database::Database(const std::string& path, std::shared_ptr<std::mutex> writeTurn)
    : m_writeTurn(std::move(writeTurn))
{
    // NOMUTEX leaves out SQLite's own lock on the connection, so two threads must not use it at
    // once.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &m_db, flags, nullptr) != SQLITE_OK) {
        // A failed open can still leave a handle. The message is copied out before the handle is
        // closed, and closing happens here because the destructor does not run when the
        // constructor throws.
        const std::string message = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_close(m_db);
        m_db = nullptr;
        throw DatabaseError("cannot open " + path + ": " + message);
    }
    // Writers of this process wait for their turn instead; the timeout covers other processes,
    // such as an operator editing the settings with the sqlite3 shell, and checkpoints.
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    // Readers never wait for the writer with a write-ahead log; FULL syncs the log at every
    // commit, so an answered write survives a power cut as well as a crash.
    executeScript("PRAGMA foreign_keys = ON; PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;");
}

Database::~Database()
{
    // With close_v2, SQLite puts off the real close until the last open statement is finalized.
    sqlite3_close_v2(m_db);
}

void Database::executeScript(std::string_view sql)
{
    char* error = nullptr;
    // sqlite3_exec needs a terminating zero, which a string_view does not promise.
    const std::string script(sql);
    if (sqlite3_exec(m_db, script.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw DatabaseError("script failed: " + message);
    }
}

Statement Database::prepare(std::string_view sql)
{
    return Statement(m_db, sql);
}

std::int64_t Database::lastInsertId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

int Database::changes() const
{
    return sqlite3_changes(m_db);
}

Statement::Statement(sqlite3* db, std::string_view sql)
    : m_db(db)
{
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &m_stmt, nullptr) != SQLITE_OK)
        fail(db, "prepare");
}

Statement::~Statement()
{
    sqlite3_finalize(m_stmt);
}

// The source keeps a null statement, which sqlite3_finalize ignores, so the statement is finalized
// once.
Statement::Statement(Statement&& other) noexcept
    : m_db(other.m_db)
    , m_stmt(std::exchange(other.m_stmt, nullptr))
{
}

Statement& Statement::bind(int index, std::string_view text)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so callers may bind temporaries.
    if (sqlite3_bind_text64(m_stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK)
        fail(m_db, "bind");
    return *this;
}

Statement& Statement::bind(int index, std::int64_t value)
{
    if (sqlite3_bind_int64(m_stmt, index, value) != SQLITE_OK)
        fail(m_db, "bind");
    return *this;
}

Statement& Statement::bindBlob(int index, std::string_view bytes)
{
    if (sqlite3_bind_blob64(m_stmt, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT) != SQLITE_OK)
        fail(m_db, "bind");
    return *this;
}

Statement& Statement::bindNull(int index)
{
    if (sqlite3_bind_null(m_stmt, index) != SQLITE_OK)
        fail(m_db, "bind");
    return *this;
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    fail(m_db, "step");
}

void Statement::run()
{
    while (step()) { }
}

void Statement::reset()
{
    sqlite3_reset(m_stmt);
    // sqlite3_reset keeps the old bindings; clearing them turns a parameter that is not bound
    // again into NULL instead of the previous row's value.
    sqlite3_clear_bindings(m_stmt);
}

std::string Statement::text(int column) const
{
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    if (!data)
        return {};
    // The byte count is asked for after the text, so it measures the UTF-8 form and keeps embedded
    // zeros. A NULL column reads as empty text; isNull tells them apart.
    return std::string(data, static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, column)));
}

std::int64_t Statement::integer(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

// m_turn is declared first, so it is locked before BEGIN and released only after the destructor
// body has rolled back. If BEGIN throws, the turn is still given up.
Transaction::Transaction(Database& db)
    : m_turn(db.writeTurn())
    , m_db(db)
{
    m_db.executeScript("BEGIN IMMEDIATE");
}

Transaction::~Transaction()
{
    if (!m_done) {
        try {
            m_db.executeScript("ROLLBACK");
        } catch (const DatabaseError&) {
            // Nothing more can be done while unwinding; SQLite rolls back on close anyway.
        }
    }
}

void Transaction::commit()
{
    // If COMMIT throws, m_done stays false and the destructor rolls back.
    m_db.executeScript("COMMIT");
    m_done = true;
}
