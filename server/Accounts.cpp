/*
 * Reads accounts from the users table and holds the rules for passwords, names and picture
 * addresses. The lookups share one column list and one row reader and differ only in their WHERE
 * clause. checkPassword is the one function here that writes, changing both the stored row and the
 * caller's Account.
 */
#include "Accounts.h"

#include "CommandRequest.h"
#include "Database.h"
#include "Secrets.h"
#include "Utf8.h"
#include "Validation.h"

#include <ctime>

namespace accounts {

namespace {

// fromRow reads these columns by position, so a change in order must be made in both places. The
// trailing blank lets callers append their WHERE clause.
constexpr const char* kSelect = "SELECT id, username, email, password_hash, reset_hash, reset_expires,"
                                " activation_code, confirmed, uniqid, picture, is_admin, renamed, last_backup_at"
                                " FROM users ";

Account fromRow(const Statement& row)
{
    Account account;
    account.id = row.integer(0);
    account.username = row.text(1);
    account.email = row.text(2);
    account.passwordHash = row.text(3);
    account.resetHash = row.text(4);
    account.resetExpires = row.integer(5);
    account.activationCode = row.text(6);
    account.confirmed = row.integer(7) != 0;
    account.uniqid = row.text(8);
    account.picture = row.text(9);
    account.isAdmin = row.integer(10) != 0;
    account.renamed = row.integer(11) != 0;
    account.lastBackupAt = row.integer(12);
    return account;
}

std::optional<Account> one(Statement& statement)
{
    if (!statement.step())
        return std::nullopt;
    return fromRow(statement);
}

} // namespace

std::optional<Account> byId(Database& db, std::int64_t id)
{
    auto statement = db.prepare(std::string(kSelect) + "WHERE id = ?");
    statement.bind(1, id);
    return one(statement);
}

std::optional<Account> byEmail(Database& db, const std::string& email)
{
    auto statement = db.prepare(std::string(kSelect) + "WHERE email = ?");
    statement.bind(1, email);
    return one(statement);
}

// Identifier, uniqid and activation are tested in one query, so the caller cannot tell which of
// them failed.
std::optional<Account> acting(Database& db, const CommandRequest& request, const std::string& idParameter)
{
    const std::int64_t id = request.id(idParameter);
    const std::string uniqid = request.text("uniqID");
    auto statement = db.prepare(std::string(kSelect) + "WHERE id = ? AND uniqid = ? AND confirmed = 1");
    statement.bind(1, id).bind(2, uniqid);
    return one(statement);
}

bool checkPassword(Database& db, Account& account, const std::string& password)
{
    // The regular password is tried first; using it leaves a pending temporary one in place.
    if (secrets::verifyPassword(password, account.passwordHash))
        return true;
    // The cheap tests come before the slow hash check. The expiry second itself still counts: with
    // resetExpires 1000, time 1000 is accepted and 1001 refused.
    if (account.resetHash.empty() || account.resetExpires < std::time(nullptr)
        || !secrets::verifyPassword(password, account.resetHash))
        return false;
    // Only the temporary password just checked is promoted: another sign-in that promoted it
    // first has emptied reset_hash, and copying that would leave the account without a password.
    Transaction transaction(db);
    db.prepare("UPDATE users SET password_hash = reset_hash, reset_hash = '', reset_expires = 0"
               " WHERE id = ? AND reset_hash = ?")
        .bind(1, account.id)
        .bind(2, account.resetHash)
        .run();
    transaction.commit();
    // Keeps the caller's copy in step with the row. resetExpires may stay, since an empty
    // resetHash already rules out the temporary password.
    account.passwordHash = account.resetHash;
    account.resetHash.clear();
    return true;
}

bool isAcceptableName(const std::string& name)
{
    // Counted in UTF-16 units rather than bytes: an Arabic letter counts as 1 though it takes two
    // bytes in UTF-8.
    const std::size_t length = utf8::utf16Length(name);
    return length >= kMinNameLength && length <= kMaxNameLength && !validation::hasControlCharacter(name)
        && !validation::trimBlanks(name).empty();
}

bool isAcceptablePassword(const std::string& password)
{
    const std::size_t length = utf8::utf16Length(password);
    return length >= kMinPasswordLength && length <= kMaxPasswordLength;
}

std::string pictureUrl(const CommandRequest& request, const Account& account)
{
    return pictureUrl(request, account.picture);
}

std::string pictureUrl(const CommandRequest& request, const std::string& picturePath)
{
    // The path is appended directly to the base, so a stored path brings its own leading slash.
    return request.publicBase() + (picturePath.empty() ? std::string(kDefaultPicture) : picturePath);
}

} // namespace accounts
