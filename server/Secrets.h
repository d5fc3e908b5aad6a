#pragma once

#include <string>
#include <string_view>

// Password hashing and random values, all from OpenSSL.
namespace secrets {

// "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>" with a fresh 16-byte salt.
[[nodiscard]] std::string hashPassword(std::string_view password);
// Constant-time check of a password against a stored hash; false for a malformed or empty hash.
[[nodiscard]] bool verifyPassword(std::string_view password, std::string_view stored);

[[nodiscard]] std::string randomHex(std::size_t bytes);
// Decimal digits, each uniformly distributed (activation codes).
[[nodiscard]] std::string randomDigits(std::size_t count);
// Letters and digits (temporary passwords).
[[nodiscard]] std::string randomWord(std::size_t count);

} // namespace secrets
