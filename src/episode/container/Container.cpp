/*
 * Opens and seals containers encrypted under a pass phrase. The layout is a version byte, an
 * options byte, two 8-byte salts, a 16-byte IV, AES-256-CBC ciphertext and a 32-byte HMAC-SHA256
 * tag over all that precedes it. Sealing encrypts and then computes the tag, while opening checks
 * the tag first and decrypts only on a match. Opening reports failures as a code in its result,
 * whereas sealing throws.
 */
#include "episode/container/Container.h"

#include "episode/container/KeyDerivation.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <array>
#include <limits>
#include <memory>
#include <stdexcept>

namespace container {

namespace {

constexpr std::uint8_t kPassphraseKeyed = 0x01; // options bit 0: salts present, keys from the pass phrase
constexpr std::size_t kSaltSize = 8;
constexpr std::size_t kIvSize = 16;
constexpr std::size_t kBlockSize = 16;
constexpr std::size_t kTagSize = 32;
// The two header sizes come to 2 + 16 = 18 and 2 + 16 + 16 = 34 bytes.
constexpr std::size_t kUnkeyedHeaderSize = 2 + kIvSize;
constexpr std::size_t kKeyedHeaderSize = 2 + 2 * kSaltSize + kIvSize;
// The cipher calls take int lengths; this keeps every length plus a padding block in range.
constexpr std::size_t kMaxPlaintext
    = static_cast<std::size_t>(std::numeric_limits<int>::max()) - 2 * kBlockSize;

// Both keys live on the stack only for one opening or sealing and are wiped on every exit path.
struct Keys {
    Key encryption {};
    Key hmac {};
    Keys() = default;
    // Copying is off so that the early wipes in open and sealWith leave no second Keys object
    // still holding the key.
    Keys(const Keys&) = delete;
    Keys& operator=(const Keys&) = delete;
    ~Keys()
    {
        OPENSSL_cleanse(encryption.data(), encryption.size());
        OPENSSL_cleanse(hmac.data(), hmac.size());
    }
};

// Lets the smart pointer release the cipher context on early returns and exceptions as well.
struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;

[[nodiscard]] OpenResult failure(ErrorCode code)
{
    return { std::nullopt, Error { static_cast<int>(code), std::string(describe(code)) } };
}

[[nodiscard]] bool isKnownVersion(int version)
{
    return version == 3 || version == 2;
}

// One pass phrase gives two different keys because each has its own salt. If the second derivation
// fails, the first key may already be filled in; the Keys destructor clears it.
[[nodiscard]] bool deriveKeys(Keys& keys, std::string_view passphrase, PassphraseLength lengthRule,
    std::span<const std::uint8_t> encSalt, std::span<const std::uint8_t> hmacSalt)
{
    return deriveKey(passphrase, lengthRule, encSalt, keys.encryption)
        && deriveKey(passphrase, lengthRule, hmacSalt, keys.hmac);
}

[[nodiscard]] bool computeTag(
    const Key& key, std::span<const std::uint8_t> authenticated, std::array<std::uint8_t, kTagSize>& tag)
{
    unsigned int length = 0;
    return HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), authenticated.data(),
               authenticated.size(), tag.data(), &length)
        != nullptr
        && length == kTagSize;
}

// The tag is checked before any decryption, so a forged or damaged container never produces
// even a partial plaintext. The comparison always covers the full tag length.
[[nodiscard]] bool tagMatches(
    const std::array<std::uint8_t, kTagSize>& computed, std::span<const std::uint8_t> received)
{
    // The comparison below reads 32 bytes from both sides, so a shorter received tag has to be
    // turned away first.
    if (received.size() != computed.size())
        return false;
    // CRYPTO_memcmp takes the same time wherever the first difference lies, so timing does not
    // reveal how much of a tag was right.
    return CRYPTO_memcmp(computed.data(), received.data(), computed.size()) == 0;
}

} // namespace

std::string_view describe(ErrorCode code)
{
    switch (code) {
    case ErrorCode::HmacMismatch:
        return "HMAC Mismatch";
    case ErrorCode::UnknownHeader:
        return "Unknown header";
    case ErrorCode::Incomplete:
        return "Incomplete container";
    case ErrorCode::CipherSetup:
        return "Cipher setup failed";
    case ErrorCode::CipherFinal:
        return "Decryption failed";
    case ErrorCode::KeyDerivation:
        return "Key derivation failed";
    }
    return "Unknown error";
}

OpenResult open(std::span<const std::uint8_t> data, std::string_view passphrase)
{
    // The version and options bytes are read next, so both must exist.
    if (data.size() < 2)
        return failure(ErrorCode::Incomplete);

    const int version = data[0];
    if (!isKnownVersion(version))
        return failure(ErrorCode::UnknownHeader);
    // Only bit 0 is examined; the other option bits do not affect opening.
    const bool keyed = (data[1] & kPassphraseKeyed) != 0;

    const std::size_t headerSize = keyed ? kKeyedHeaderSize : kUnkeyedHeaderSize;
    // Size is checked before the missing salts are reported: 10 bytes without the option bit give
    // Incomplete, 18 give CipherSetup.
    if (data.size() < headerSize)
        return failure(ErrorCode::Incomplete);
    // Without the salts there is no key to derive, so no cipher can be set up.
    if (!keyed)
        return failure(ErrorCode::CipherSetup);

    const auto encSalt = data.subspan(2, kSaltSize);
    const auto hmacSalt = data.subspan(2 + kSaltSize, kSaltSize);
    const auto iv = data.subspan(2 + 2 * kSaltSize, kIvSize);
    const auto body = data.subspan(headerSize);
    // Everything but the last 32 bytes is ciphertext; a body shorter than a tag simply
    // leaves a short received tag, which can never match.
    const std::size_t ciphertextSize = body.size() > kTagSize ? body.size() - kTagSize : 0;
    const auto receivedTag = body.subspan(ciphertextSize);
    const auto ciphertext = body.first(ciphertextSize);

    Keys keys;
    // The two lengths differ once the pass phrase leaves ASCII: "é" is two UTF-8 bytes but one
    // UTF-16 unit. sealWith has to choose by the same rule, or the keys would not match.
    const auto lengthRule = version == 2 ? PassphraseLength::Utf16Units : PassphraseLength::Utf8Bytes;
    if (!deriveKeys(keys, passphrase, lengthRule, encSalt, hmacSalt))
        return failure(ErrorCode::KeyDerivation);

    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx
        || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, keys.encryption.data(), iv.data()) != 1)
        return failure(ErrorCode::CipherSetup);
    // The context has its own expanded key after initialisation, so the raw one is no longer
    // needed.
    OPENSSL_cleanse(keys.encryption.data(), keys.encryption.size());

    std::array<std::uint8_t, kTagSize> computedTag {};
    // The tag covers the header too, so a changed version, option, salt or IV is caught along with
    // changed ciphertext.
    const bool tagComputed = computeTag(keys.hmac, data.first(headerSize + ciphertextSize), computedTag);
    OPENSSL_cleanse(keys.hmac.data(), keys.hmac.size());
    // A wrong pass phrase normally ends here as well, since it yields a different HMAC key.
    if (!tagComputed || !tagMatches(computedTag, receivedTag))
        return failure(ErrorCode::HmacMismatch);

    // The extra block is there because the update call may write up to one block more than its
    // input length.
    Bytes plaintext(ciphertextSize + kBlockSize);
    int written = 0;
    int finalWritten = 0;
    // The size test comes first because the length is cast to int further along the chain. The
    // final call fails on a partial last block or bad padding.
    const bool decrypted = ciphertextSize <= kMaxPlaintext
        && EVP_DecryptUpdate(
               ctx.get(), plaintext.data(), &written, ciphertext.data(), static_cast<int>(ciphertextSize))
            == 1
        && EVP_DecryptFinal_ex(ctx.get(), plaintext.data() + written, &finalWritten) == 1;
    if (!decrypted) {
        // The buffer may already hold decrypted blocks, so it is wiped before being released.
        OPENSSL_cleanse(plaintext.data(), plaintext.size());
        return failure(ErrorCode::CipherFinal);
    }
    // Cuts the buffer to the real length. A 5-byte message has 16 bytes of ciphertext and a
    // 32-byte buffer; the update writes 0, the final call 5, and 5 remain.
    plaintext.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(finalWritten));
    return { std::move(plaintext), Error {} };
}

Bytes seal(std::span<const std::uint8_t> plaintext, std::string_view passphrase, int version)
{
    // One random draw is split in order into encryption salt, HMAC salt and IV: bytes 0 to 7, 8 to
    // 15 and 16 to 31.
    std::array<std::uint8_t, 2 * kSaltSize + kIvSize> random {};
    if (RAND_bytes(random.data(), static_cast<int>(random.size())) != 1)
        throw std::runtime_error("container: the random generator failed");
    const std::span<const std::uint8_t> r(random);
    return sealWith(plaintext, passphrase, version, r.first(kSaltSize), r.subspan(kSaltSize, kSaltSize),
        r.subspan(2 * kSaltSize, kIvSize));
}

// With salts and IV supplied by the caller, the same input gives the same container each time;
// seal is the variant that draws fresh ones.
Bytes sealWith(std::span<const std::uint8_t> plaintext, std::string_view passphrase, int version,
    std::span<const std::uint8_t> encSalt, std::span<const std::uint8_t> hmacSalt,
    std::span<const std::uint8_t> iv)
{
    if (!isKnownVersion(version))
        throw std::invalid_argument("container: version must be 2 or 3");
    // The cipher reads 16 bytes through a bare IV pointer, and open finds each part at a fixed
    // offset, so other sizes cannot be accepted.
    if (encSalt.size() != kSaltSize || hmacSalt.size() != kSaltSize || iv.size() != kIvSize)
        throw std::invalid_argument("container: salts must be 8 bytes and the IV 16 bytes");
    if (plaintext.size() > kMaxPlaintext)
        throw std::invalid_argument("container: plaintext too large");

    Keys keys;
    const auto lengthRule = version == 2 ? PassphraseLength::Utf16Units : PassphraseLength::Utf8Bytes;
    if (!deriveKeys(keys, passphrase, lengthRule, encSalt, hmacSalt))
        throw std::runtime_error("container: key derivation failed");

    // Padding adds between 1 and 16 bytes: 0 and 15 bytes of plaintext both become 16, and exactly
    // 16 becomes 32.
    const std::size_t ciphertextSize = (plaintext.size() / kBlockSize + 1) * kBlockSize;
    Bytes out;
    out.reserve(kKeyedHeaderSize + ciphertextSize + kTagSize);
    out.push_back(static_cast<std::uint8_t>(version));
    out.push_back(kPassphraseKeyed);
    out.insert(out.end(), encSalt.begin(), encSalt.end());
    out.insert(out.end(), hmacSalt.begin(), hmacSalt.end());
    out.insert(out.end(), iv.begin(), iv.end());
    out.resize(kKeyedHeaderSize + ciphertextSize);

    CipherCtx ctx(EVP_CIPHER_CTX_new());
    int written = 0;
    int finalWritten = 0;
    // Taken after the resize, so the vector does not move while the cipher writes into it.
    std::uint8_t* cipherOut = out.data() + kKeyedHeaderSize;
    const bool encrypted = ctx
        && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, keys.encryption.data(), iv.data()) == 1
        && EVP_EncryptUpdate(
               ctx.get(), cipherOut, &written, plaintext.data(), static_cast<int>(plaintext.size()))
            == 1
        && EVP_EncryptFinal_ex(ctx.get(), cipherOut + written, &finalWritten) == 1;
    OPENSSL_cleanse(keys.encryption.data(), keys.encryption.size());
    // The exact size check matters because the space was filled with zeros beforehand; a shortfall
    // would leave some of them in the container.
    if (!encrypted || static_cast<std::size_t>(written + finalWritten) != ciphertextSize)
        throw std::runtime_error("container: encryption failed");

    std::array<std::uint8_t, kTagSize> tag {};
    // At this point the vector holds just header and ciphertext, the same range open
    // authenticates. The tag can be appended only afterwards.
    if (!computeTag(keys.hmac, out, tag))
        throw std::runtime_error("container: HMAC failed");
    out.insert(out.end(), tag.begin(), tag.end());
    return out;
}

} // namespace container
