/*
 * Keeps one SQLite backup per account on disk and hands it back by file name. An upload must pass
 * the checks on account, presence, size and header before anything is written; it then goes to a
 * file beside the target, and only a candidate that SQLite finds intact replaces the stored copy.
 * The read side takes the file name apart and looks both halves up in users before it touches the
 * disk.
 */
#include "BackupStore.h"

#include "Accounts.h"
#include "CommandRequest.h"
#include "CommandRouter.h"
#include "Database.h"
#include "ServerContext.h"
#include "StoredFiles.h"
#include "Validation.h"

#include <sqlite3.h>

#include <ctime>
#include <filesystem>
#include <regex>

namespace {

constexpr std::size_t kMaxBackupBytes = 16 * 1024 * 1024;

// Builds the name that storedBackup takes apart again: id 42 with uniqid ab12 gives
// 42-ab12.sqlite. A change to this form has to be made in the pattern there too.
std::string fileNameOf(const Account& account)
{
    return std::to_string(account.id) + "-" + account.uniqid + ".sqlite";
}

// Opens the candidate read-only and asks SQLite to check it, so only real databases are kept.
bool isIntactDatabase(const std::filesystem::path& path)
{
    sqlite3* db = nullptr;
    bool intact = false;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK
            && sqlite3_step(check) == SQLITE_ROW) {
            // quick_check gives a single row reading ok when it finds no damage and otherwise rows
            // that describe problems, so the first row settles it.
            const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
            intact = verdict && std::string_view(verdict) == "ok";
        }
        sqlite3_finalize(check);
    }
    // SQLite can hand out a handle even when opening fails, so the close stands outside the
    // branch; closing a null handle does nothing.
    sqlite3_close_v2(db);
    return intact;
}

Answer save(const CommandRequest& request, ServerContext& context)
{
    const auto account = accounts::acting(context.db, request, "uid");
    if (!account)
        throw BadInput("not_verified", "uid and uniqID do not name an activated account", 403);
    const UploadedFile* file = request.file("fileToUpload");
    if (!file)
        throw BadInput("missing_parameter", "missing file part fileToUpload");
    if (file->content.size() > kMaxBackupBytes)
        throw BadInput("too_large", "a backup holds at most 16 MB", 413);
    if (!validation::hasSqliteHeader(file->content))
        throw BadInput("not_sqlite", "the uploaded file is not an SQLite database", 415);

    // Each upload is written and checked under a name of its own and renamed over the stored copy
    // only when whole, so uploads of one account at once never mix and the stored copy is always
    // one complete upload.
    const auto target = context.backupsDir / fileNameOf(*account);
    const auto candidate = stored_files::writeBeside(target, file->content);
    if (!isIntactDatabase(candidate)) {
        std::error_code ignored;
        std::filesystem::remove(candidate, ignored);
        throw BadInput("not_sqlite", "the uploaded file is not an intact SQLite database", 415);
    }
    // The file goes into place before the update, so an exception thrown here leaves
    // last_backup_at as it was.
    stored_files::replace(candidate, target);
    Transaction transaction(context.db);
    context.db.prepare("UPDATE users SET last_backup_at = ? WHERE id = ?")
        .bind(1, static_cast<std::int64_t>(std::time(nullptr)))
        .bind(2, account->id)
        .run();
    transaction.commit();
    return Answer::json(Json::object({ { "result", Json::array({ Json::object({ { "status", "Done" } }) }) } }));
}

} // namespace

void registerBackupCommand(CommandRouter& router)
{
    router.add("saveBackup", save);
}

std::optional<std::string> storedBackup(const ServerContext& context, const std::string& fileName)
{
    // Fifteen digits keep std::stoll below from overflowing. Only digits, a hyphen and the letters
    // a to f may stand before the suffix, so the name cannot carry a slash that would lead out of
    // backupsDir.
    static const std::regex pattern(R"(([0-9]{1,15})-([0-9a-f]{1,64})\.sqlite)");
    std::smatch parts;
    if (!std::regex_match(fileName, parts, pattern))
        return std::nullopt;
    auto owner = context.db.prepare("SELECT 1 FROM users WHERE id = ? AND uniqid = ?");
    owner.bind(1, static_cast<std::int64_t>(std::stoll(parts[1].str()))).bind(2, parts[2].str());
    if (!owner.step())
        return std::nullopt;
    return stored_files::read(context.backupsDir / fileName);
}
