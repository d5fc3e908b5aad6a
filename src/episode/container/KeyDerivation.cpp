#include "episode/container/KeyDerivation.h"

#include <openssl/evp.h>

#include <limits>

namespace container {

namespace {

#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
// Fuzz builds only: a cheap derivation so the fuzzer spends its time on parsing, not hashing.
constexpr int kIterations = 2;
#else
constexpr int kIterations = 10000;
#endif

} // namespace

std::size_t utf16Length(std::string_view utf8)
{
    std::size_t units = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) == 0x80)
            continue; // continuation byte: belongs to the code point already counted
        units += byte >= 0xF0 ? 2 : 1; // four-byte sequences become surrogate pairs
    }
    return units;
}

bool deriveKey(
    std::string_view passphrase, PassphraseLength lengthRule, std::span<const std::uint8_t> salt, Key& key)
{
    std::size_t length
        = lengthRule == PassphraseLength::Utf16Units ? utf16Length(passphrase) : passphrase.size();
    if (length > passphrase.size()) // only malformed UTF-8 (stray lead bytes) gets here
        length = passphrase.size();
    if (length > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return false;
    return PKCS5_PBKDF2_HMAC(passphrase.data(), static_cast<int>(length), salt.data(),
               static_cast<int>(salt.size()), kIterations, EVP_sha1(), static_cast<int>(key.size()),
               key.data())
        == 1;
}

} // namespace container
