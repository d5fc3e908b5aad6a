/*
 * Runs SQL on one SQLite connection that open() creates and the destructor or close() releases.
 * Every statement goes through prepare(), which compiles the text and binds the arguments;
 * update(), query() and queryInt() then step and finalise it themselves, while queryTexts() and
 * tableExists() build on query() and queryInt(). They share m_db, which is null before open()
 * succeeds and again after close(). open() therefore has to come first: without it each call logs
 * the skipped SQL and returns its "nothing" value.
 */
#include "library/SqliteDatabase.h"

#include "core/LogCategories.h"

#include <QJsonValue>

#include <sqlite3.h>

#include <cmath>

namespace {
int bindArgument(sqlite3_stmt* statement, int index, QVariant value)
{
    // Unwrapping comes before the null test below, so that a JSON null becomes a null variant and
    // binds NULL.
    if (value.metaType().id() == QMetaType::QJsonValue)
        value = value.value<QJsonValue>().toVariant();
    // A null string is what a NULL column reads as; it goes back as NULL, not as "".
    if (!value.isValid() || value.isNull()
        || (value.metaType().id() == QMetaType::QString && value.toString().isNull()))
        return sqlite3_bind_null(statement, index);

    switch (value.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return sqlite3_bind_int64(statement, index, value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        // JSON numbers arrive as doubles; a whole one must be stored as "12", not "12.0", so
        // that it names the same title as the string "12".
        const double number = value.toDouble();
        // The 9.0e18 bound keeps the cast inside the signed 64-bit range, which ends near 9.22e18;
        // beyond it the conversion would be undefined. 12.0 binds as the integer 12 and 12.5 as a
        // real. NaN fails the equality and infinity fails the bound, so both take the real branch.
        if (std::trunc(number) == number && std::fabs(number) < 9.0e18)
            return sqlite3_bind_int64(statement, index, static_cast<sqlite3_int64>(number));
        return sqlite3_bind_double(statement, index, number);
    }
    default: {
        const QByteArray text = value.toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once. It has to, because `text` is
        // destroyed on return while the statement is stepped later.
        return sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    }
}
} // namespace

SqliteDatabase::SqliteDatabase(QString path)
    : m_path(std::move(path))
{
}

SqliteDatabase::~SqliteDatabase()
{
    close();
}

bool SqliteDatabase::open()
{
    // A second open() keeps the existing handle; replacing it would leak the first connection.
    if (m_db)
        return true;
    const int rc = sqlite3_open_v2(
        m_path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK)
        return true;
    // The message belongs to the handle, so it is read before the handle is closed. When SQLite
    // could not even allocate one, the text for the result code stands in.
    qCWarning(lcLibrary).noquote() << "Cannot open" << m_path << '-'
                                   << (m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc));
    // SQLite may hand out a handle even when opening failed; it must still be released.
    sqlite3_close(m_db);
    // Back to null, so that isOpen() tells the truth and a later open() can try again.
    m_db = nullptr;
    return false;
}

void SqliteDatabase::close()
{
    if (!m_db)
        return;
    // Every statement is finalised before it leaves this class, so closing cannot be refused.
    if (sqlite3_close(m_db) != SQLITE_OK)
        qCWarning(lcLibrary).noquote() << "Cannot close" << m_path << '-' << sqlite3_errmsg(m_db);
    m_db = nullptr;
}

QString SqliteDatabase::Row::text(int column) const
{
    // The order of the two column calls matters: sqlite3_column_text() may convert the value to
    // UTF-8, and sqlite3_column_bytes() then gives the length of that converted text.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    if (!text)
        return {};
    return QString::fromUtf8(text, sqlite3_column_bytes(m_statement, column));
}

QString SqliteDatabase::Row::text(const QString& columnName) const
{
    const int count = sqlite3_column_count(m_statement);
    // The names are scanned again on every call, and the first match wins when a join yields two
    // columns of the same name.
    for (int column = 0; column < count; ++column) {
        if (columnName.compare(
                QString::fromUtf8(sqlite3_column_name(m_statement, column)), Qt::CaseInsensitive)
            == 0)
            return text(column);
    }
    return {};
}

sqlite3_stmt* SqliteDatabase::prepare(const QString& sql, const QVariantList& args)
{
    if (!m_db) {
        qCWarning(lcLibrary).noquote() << "Not open:" << m_path << "- skipped:" << sql;
        return nullptr;
    }
    sqlite3_stmt* statement = nullptr;
    // Only the first statement in `sql` is compiled. The null last argument discards the position
    // of the rest, so text after the first semicolon is silently ignored.
    if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK) {
        logFailure("prepare", sql);
        sqlite3_finalize(statement);
        return nullptr;
    }
    // SQLite treats an unbound parameter as NULL, so too few arguments would run and quietly match
    // or store the wrong thing. The count check turns that into a logged failure.
    if (args.size() != sqlite3_bind_parameter_count(statement)) {
        qCWarning(lcLibrary).noquote() << "Wrong number of arguments (" << args.size() << ") for:" << sql;
        sqlite3_finalize(statement);
        return nullptr;
    }
    // SQLite numbers parameters from 1 and the list from 0: args.at(0) goes to parameter 1.
    for (int i = 0; i < args.size(); ++i) {
        if (bindArgument(statement, i + 1, args.at(i)) != SQLITE_OK) {
            logFailure("bind", sql);
            sqlite3_finalize(statement);
            return nullptr;
        }
    }
    return statement;
}

bool SqliteDatabase::update(const QString& sql, const QVariantList& args)
{
    sqlite3_stmt* statement = prepare(sql, args);
    if (!statement)
        return false;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) { }
    if (rc != SQLITE_DONE)
        logFailure("step", sql);
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE;
}

bool SqliteDatabase::query(
    const QString& sql, const QVariantList& args, const std::function<void(const Row&)>& onRow)
{
    sqlite3_stmt* statement = prepare(sql, args);
    if (!statement)
        return false;
    // One Row serves the whole loop because it only points at the statement, and each step puts
    // the next row behind it. A callback must copy out what it wants to keep.
    const Row row(statement);
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        onRow(row);
    if (rc != SQLITE_DONE)
        logFailure("step", sql);
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE;
}

QStringList SqliteDatabase::queryTexts(const QString& sql, const QVariantList& args)
{
    QStringList texts;
    query(sql, args, [&](const Row& row) { texts.append(row.text(0)); });
    return texts;
}

qint64 SqliteDatabase::queryInt(const QString& sql, const QVariantList& args)
{
    sqlite3_stmt* statement = prepare(sql, args);
    if (!statement)
        return 0;
    qint64 value = 0;
    // A single step is enough for the first row; finalising abandons the others. A NULL in that
    // column reads as 0, just like no row at all.
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW)
        value = sqlite3_column_int64(statement, 0);
    else if (rc != SQLITE_DONE)
        logFailure("step", sql);
    sqlite3_finalize(statement);
    return value;
}

bool SqliteDatabase::tableExists(const QString& name)
{
    return queryInt(QStringLiteral(
                        "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND lower(name) = lower(?)"),
               { name })
        > 0;
}

// Call this straight after the failing call and before finalising: sqlite3_errmsg() describes the
// connection's most recent call.
void SqliteDatabase::logFailure(const char* what, const QString& sql) const
{
    qCWarning(lcLibrary).noquote() << "SQLite" << what << "failed:" << sqlite3_errmsg(m_db) << "- in:" << sql;
}
