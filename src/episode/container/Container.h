#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The encrypted video-source container: a pass-phrase based, authenticated envelope
// (PBKDF2-HMAC-SHA1 keys, AES-256-CBC, HMAC-SHA256 tag) shared with the content server.
namespace container {

using Bytes = std::vector<std::uint8_t>;

// The codes open() reports. HMAC Mismatch and Unknown header keep the numbers content servers
// and their operators know; the rest are this library's own.
enum class ErrorCode : int {
    HmacMismatch = 1,
    UnknownHeader = 2,
    Incomplete = 3, // fewer bytes than the header needs
    CipherSetup = 4, // no key (options bit 0 clear) or the cipher could not be initialised
    CipherFinal = 5, // the tag matched but decryption failed (bad padding, partial block)
    KeyDerivation = 6, // PBKDF2 failed
};

[[nodiscard]] std::string_view describe(ErrorCode code);

struct Error {
    int code = 0;
    std::string description;
};

struct OpenResult {
    std::optional<Bytes> plaintext; // set only on success
    Error error; // meaningful when plaintext is empty
};

// Opens a container with the pass phrase; never releases plaintext when the tag does not match.
OpenResult open(std::span<const std::uint8_t> data, std::string_view passphrase);

// Seals with fresh random salts and IV (OpenSSL RAND_bytes). version is 3 (default) or 2.
// Throws std::runtime_error if the random generator fails.
Bytes seal(std::span<const std::uint8_t> plaintext, std::string_view passphrase, int version = 3);

// Deterministic variant for tests: encSalt and hmacSalt are 8 bytes, iv 16 bytes.
// A version other than 2 or 3 or a wrong salt or IV size throws std::invalid_argument.
Bytes sealWith(std::span<const std::uint8_t> plaintext, std::string_view passphrase, int version,
    std::span<const std::uint8_t> encSalt, std::span<const std::uint8_t> hmacSalt,
    std::span<const std::uint8_t> iv);

} // namespace container
