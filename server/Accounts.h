#pragma once

#include <cstdint>
#include <optional>
#include <string>

class CommandRequest;
class Database;

// A community account as stored. The password hashes never leave the server.
struct Account {
    std::int64_t id = 0;
    std::string username;
    std::string email;
    std::string passwordHash;
    std::string resetHash;
    std::int64_t resetExpires = 0;
    std::string activationCode;
    bool confirmed = false;
    std::string uniqid;
    std::string picture; // a path on this server, e.g. /media/avatars/3.png
    bool isAdmin = false;
    bool renamed = false;
    std::int64_t lastBackupAt = 0;
};

namespace accounts {

constexpr std::size_t kMinNameLength = 3;
constexpr std::size_t kMaxNameLength = 20;
constexpr std::size_t kMinPasswordLength = 6;
constexpr std::size_t kMaxPasswordLength = 128;
constexpr const char* kDefaultPicture = "/media/avatars/default.png";

[[nodiscard]] std::optional<Account> byId(Database& db, std::int64_t id);
[[nodiscard]] std::optional<Account> byEmail(Database& db, const std::string& email);

// The activated account a request acts for: `idParameter` ("userID" or "uid") must name it and
// `uniqID` must be its second identifier. Nothing when the pair does not match.
[[nodiscard]] std::optional<Account> acting(
    Database& db, const CommandRequest& request, const std::string& idParameter = "userID");

// True when the password is the account's, or its unexpired temporary password from a
// recovery; the temporary one then becomes the account's password.
[[nodiscard]] bool checkPassword(Database& db, Account& account, const std::string& password);

// A user name the community accepts: 3 to 20 UTF-16 units, no control characters, not only blanks.
[[nodiscard]] bool isAcceptableName(const std::string& name);
[[nodiscard]] bool isAcceptablePassword(const std::string& password);

// The absolute URL of the account's picture.
[[nodiscard]] std::string pictureUrl(const CommandRequest& request, const Account& account);
// The same for a stored picture path (empty: the default picture).
[[nodiscard]] std::string pictureUrl(const CommandRequest& request, const std::string& picturePath);

} // namespace accounts
