#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>

struct sqlite3;
struct sqlite3_stmt;

// A thin owner of one SQLite connection. Every failure is logged with SQLite's message and
// reported as "nothing": false, no rows, 0. Arguments bind by their kind: integers (and doubles
// without a fraction) as integers, other numbers as reals, everything else as text; a null or
// invalid QVariant, or a null QString, binds NULL. A QVariant holding a QJsonValue is unwrapped first.
class SqliteDatabase final {
public:
    explicit SqliteDatabase(QString path);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Opens the file for reading and writing, creating an empty database when it is missing.
    bool open();
    void close();
    [[nodiscard]] bool isOpen() const { return m_db != nullptr; }

    // One row of a running query; valid only inside the row callback.
    class Row {
    public:
        explicit Row(sqlite3_stmt* statement)
            : m_statement(statement)
        {
        }
        // The column as text (SQLite's own conversion); a null column gives a null string.
        [[nodiscard]] QString text(int column) const;
        // The named column as text; a missing column gives a null string.
        [[nodiscard]] QString text(const QString& columnName) const;

    private:
        sqlite3_stmt* m_statement;
    };

    // Runs a statement that returns no rows.
    bool update(const QString& sql, const QVariantList& args = {});
    // Steps through the rows; false when preparing or stepping failed.
    bool query(const QString& sql, const QVariantList& args, const std::function<void(const Row&)>& onRow);
    // The first column of every row, as text.
    [[nodiscard]] QStringList queryTexts(const QString& sql, const QVariantList& args = {});
    // The first column of the first row as an integer; 0 when the query fails or has no row.
    [[nodiscard]] qint64 queryInt(const QString& sql, const QVariantList& args = {});
    // Table names compare case-insensitively, as SQLite's own do.
    [[nodiscard]] bool tableExists(const QString& name);

    [[nodiscard]] QString path() const { return m_path; }

private:
    sqlite3_stmt* prepare(const QString& sql, const QVariantList& args);
    void logFailure(const char* what, const QString& sql) const;

    QString m_path;
    sqlite3* m_db = nullptr;
};
