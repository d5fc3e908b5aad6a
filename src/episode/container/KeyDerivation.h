#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace container {

using Key = std::array<std::uint8_t, 32>;

// How many bytes of the pass phrase's UTF-8 form go into PBKDF2. Version-2 containers were
// made by peers that passed the length in UTF-16 code units with the UTF-8 bytes, so a
// non-ASCII pass phrase is cut short there; we must derive the same key to interoperate.
enum class PassphraseLength { Utf8Bytes, Utf16Units };

// The number of UTF-16 code units of a UTF-8 string: one per code point, two for code points
// beyond U+FFFF. Never more than the byte count, so the cut never reads past the end.
[[nodiscard]] std::size_t utf16Length(std::string_view utf8);

// PBKDF2 with HMAC-SHA1, 10000 iterations, 32 bytes of output. False if the derivation fails.
[[nodiscard]] bool deriveKey(
    std::string_view passphrase, PassphraseLength lengthRule, std::span<const std::uint8_t> salt, Key& key);

} // namespace container
