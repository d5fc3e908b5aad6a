#pragma once

#include <optional>
#include <string>

class CommandRouter;
struct ServerContext;

// Library backups: `saveBackup` stores one copy per account (a multipart upload), and the
// copy is downloaded from /usersBackup/<userid>-<uniqid>.sqlite.
void registerBackupCommand(CommandRouter& router);

// The stored copy named by a download path's file name, when the name is well formed and its
// id and second identifier belong to one account.
[[nodiscard]] std::optional<std::string> storedBackup(
    const ServerContext& context, const std::string& fileName);
