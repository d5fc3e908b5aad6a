/*
 * Tests the encrypted container format in both directions: seal and sealWith produce it, open
 * checks and decrypts it. The layout the tests rely on is a version byte, an options byte, two
 * 8-byte salts, a 16-byte IV, the ciphertext and a 32-byte HMAC tag. Fixed salts and IV make the
 * output repeatable for known vectors, while altered, cut and forged containers pin down which
 * error is reported and that no plaintext comes with it.
 */
#include "episode/container/Container.h"
#include "episode/container/KeyDerivation.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <array>
#include <string>

using container::Bytes;

namespace {

// Pure ASCII, so its UTF-8 byte count equals its UTF-16 unit count and versions 2 and 3 derive the
// same keys from it.
const std::string kAsciiPassphrase = "Tavlora-Pass-16c";
const std::string kArabicPassphrase = "كلمة سر"; // 13 UTF-8 bytes, 7 UTF-16 units
// Salts and IV together count from 00 to 1f without a gap, so a field written in the wrong place
// is easy to spot in a hex dump of the header.
const Bytes kEncSalt = { 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07 };
const Bytes kHmacSalt = { 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f };
const Bytes kIv
    = { 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x1b, 0x1c, 0x1d, 0x1e, 0x1f };

Bytes bytesOf(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

Bytes fromHex(std::string_view hex)
{
    Bytes out;
    // Takes two digits at a time; a lone last digit would be dropped by the i + 1 bound. std::stoi
    // throws when a pair does not start with a hex digit.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

// Takes the randomness out of sealing, so equal arguments give equal bytes.
Bytes sealFixed(std::string_view plaintext, const std::string& passphrase, int version)
{
    return container::sealWith(bytesOf(plaintext), passphrase, version, kEncSalt, kHmacSalt, kIv);
}

// Also demands that no plaintext accompanies the error, so each use checks that a failed open
// releases nothing.
void expectError(const container::OpenResult& result, int code, const std::string& description)
{
    EXPECT_FALSE(result.plaintext.has_value());
    EXPECT_EQ(result.error.code, code);
    EXPECT_EQ(result.error.description, description);
}

// A container with a valid tag around ciphertext that seal() would never produce, to reach the
// cipher's own failures behind a matching tag.
Bytes forgeWithValidTag(const std::string& passphrase, const Bytes& rawCiphertext)
{
    container::Key hmacKey {};
    // Just the HMAC key is derived, from its own salt. The encryption key is not needed, because
    // the caller supplies the ciphertext bytes as they are.
    EXPECT_TRUE(container::deriveKey(passphrase, container::PassphraseLength::Utf8Bytes, kHmacSalt, hmacKey));
    // Version 3, with bit 0 of the options byte set. Other values would be turned down before the
    // tag is compared.
    Bytes out = { 3, 1 };
    out.insert(out.end(), kEncSalt.begin(), kEncSalt.end());
    out.insert(out.end(), kHmacSalt.begin(), kHmacSalt.end());
    out.insert(out.end(), kIv.begin(), kIv.end());
    out.insert(out.end(), rawCiphertext.begin(), rawCiphertext.end());
    std::array<std::uint8_t, 32> tag {};
    unsigned int tagLength = 0;
    // The tag covers everything written so far, version and options included, so it has to be
    // computed before it is appended itself.
    HMAC(EVP_sha256(), hmacKey.data(), 32, out.data(), out.size(), tag.data(), &tagLength);
    out.insert(out.end(), tag.begin(), tag.end());
    return out;
}

} // namespace

TEST(Container, RoundTripsEveryShapeOfPlaintext)
{
    const std::string arabic = "{\"note\":\"الحلقة متاحة الآن بجودة عالية\"}";
    // The sizes matter for padding: empty, a single byte, exactly one 16-byte block, and 100
    // bytes, which is no multiple of 16. The last text adds multi-byte characters.
    const std::vector<std::string> plaintexts = {
        "",
        "x",
        std::string(16, 'b'),
        std::string(100, 'm'),
        arabic,
    };
    for (const auto& plaintext : plaintexts) {
        for (const int version : { 3, 2 }) {
            for (const auto& passphrase : { kAsciiPassphrase, kArabicPassphrase }) {
                SCOPED_TRACE("version " + std::to_string(version) + ", pass phrase " + passphrase
                    + ", plaintext size " + std::to_string(plaintext.size()));
                const Bytes sealed = container::seal(bytesOf(plaintext), passphrase, version);
                EXPECT_EQ(sealed[0], version);
                // Header, padded ciphertext and tag. Padding adds 1 to 16 bytes, so a full block
                // grows by another: 1 byte gives 34 + 16 + 32 = 82, and 16 bytes give 34 + 32 + 32
                // = 98.
                EXPECT_EQ(sealed.size(), 34 + (plaintext.size() / 16 + 1) * 16 + 32);
                const auto opened = container::open(sealed, passphrase);
                ASSERT_TRUE(opened.plaintext.has_value()) << opened.error.description;
                EXPECT_EQ(*opened.plaintext, bytesOf(plaintext));
            }
        }
    }
}

TEST(Container, SealUsesFreshSaltsAndIv)
{
    const Bytes a = container::seal(bytesOf("same"), kAsciiPassphrase);
    const Bytes b = container::seal(bytesOf("same"), kAsciiPassphrase);
    // Compares bytes 2 to 33, the two salts and the IV. The version and options bytes before them
    // are the same in both containers and would say nothing.
    EXPECT_NE(Bytes(a.begin() + 2, a.begin() + 34), Bytes(b.begin() + 2, b.begin() + 34));
}

// Written down once from sealWith and checked against an independent PBKDF2 / AES / HMAC run.
TEST(Container, FixedInputsGiveKnownBytes)
{
    struct Vector {
        int version;
        std::string passphrase;
        std::string plaintext;
        std::string_view hex;
    };
    const Vector vectors[] = {
        { 3, kAsciiPassphrase, "Tavlora",
            "0301000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f1eaadd80a4a72ea8e6dbb6765d2d"
            "6bd48b"
            "2edcac18b5d9194a2e4e37e1c4d75ad06031b03c474a172099c04866f0eaaa" },
        { 2, kAsciiPassphrase, "Tavlora",
            "0201000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f1eaadd80a4a72ea8e6dbb6765d2d"
            "6bd403"
            "8ca7c014816a41d73eed6dcb5ecf7f5087cfa6c3a61323b4dfb951f0223bf4" },
        // Version 2 derives from the first 7 of the 13 UTF-8 bytes (7 UTF-16 units).
        { 2, kArabicPassphrase, "حلقة",
            "0201000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f04de592412e3602c6b28d5215c39"
            "2fe8"
            "73c180107845d370f76de3ab6acbca8346a8a7fa24fbccb16cd6691dbb428705" },
        { 3, kArabicPassphrase, "حلقة",
            "0301000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f4e59a6485ff5f4ec2e8fb8c78794"
            "ee9547"
            "9a2f20cf445264e01c5619a0dfde6e42ce2882673afc0a82c76e159fb17326" },
    };
    for (const auto& v : vectors) {
        SCOPED_TRACE(std::string(v.hex.substr(0, 2)) + " " + v.passphrase);
        const Bytes expected = fromHex(v.hex);
        // Both directions are held to the recorded bytes. A round trip alone would not notice a
        // format change made to sealing and opening together.
        EXPECT_EQ(sealFixed(v.plaintext, v.passphrase, v.version), expected);
        const auto opened = container::open(expected, v.passphrase);
        ASSERT_TRUE(opened.plaintext.has_value()) << opened.error.description;
        EXPECT_EQ(*opened.plaintext, bytesOf(v.plaintext));
    }

    // Same ASCII pass phrase, salts, IV and plaintext: versions 2 and 3 differ only in the
    // version byte and the tag.
    const Bytes v3 = fromHex(vectors[0].hex);
    const Bytes v2 = fromHex(vectors[1].hex);
    EXPECT_EQ(Bytes(v3.begin() + 1, v3.end() - 32), Bytes(v2.begin() + 1, v2.end() - 32));
    EXPECT_NE(Bytes(v3.end() - 32, v3.end()), Bytes(v2.end() - 32, v2.end()));
}

TEST(Container, Utf16LengthCountsCodeUnits)
{
    // Characters outside the basic plane take two units: "😀" is four UTF-8 bytes but two units, so
    // "a😀b" counts 4. "€" is three bytes and one unit.
    const std::pair<std::string, std::size_t> cases[] = {
        { "", 0 },
        { "Tavlora", 7 },
        { "كلمة سر", 7 },
        { "€", 1 },
        { "😀", 2 },
        { "a😀b", 4 },
    };
    for (const auto& [text, units] : cases)
        EXPECT_EQ(container::utf16Length(text), units) << text;
}

TEST(Container, AnySingleByteChangeAfterTheVersionIsAnHmacMismatch)
{
    const Bytes sealed = sealFixed("Tavlora", kAsciiPassphrase, 3);
    // 34 header bytes, one 16-byte block for the seven characters, and the 32-byte tag.
    ASSERT_EQ(sealed.size(), 82u);
    // Byte 1 keeps bit 0 set so the change reaches the tag check; bytes 2.. are salts, IV,
    // ciphertext and tag.
    for (std::size_t i = 1; i < sealed.size(); ++i) {
        Bytes changed = sealed;
        // Byte 1 goes from 01 to 03. Flipping its lowest bit instead would end in the cipher setup
        // error, and changing byte 0 in the unknown header error, both ahead of the tag
        // comparison.
        changed[i] ^= i == 1 ? 0x02 : 0x01;
        SCOPED_TRACE("byte " + std::to_string(i));
        expectError(container::open(changed, kAsciiPassphrase), 1, "HMAC Mismatch");
    }
    // A wrong pass phrase yields another HMAC key, so it is reported exactly like damaged data.
    expectError(container::open(sealed, "Tavlora-Pass-16d"), 1, "HMAC Mismatch");
}

TEST(Container, RejectsBadHeadersAndShortInputs)
{
    const Bytes sealed = sealFixed("Tavlora", kAsciiPassphrase, 3);
    // Works on a copy, so each case differs from the intact container in one byte.
    auto withByte = [&](std::size_t index, std::uint8_t value) {
        Bytes b = sealed;
        b[index] = value;
        return b;
    };
    auto truncated = [&](std::size_t size) { return Bytes(sealed.begin(), sealed.begin() + size); };
    struct Case {
        const char* name;
        Bytes data;
        int code;
        const char* description;
    };
    // The expected codes also fix the order of checks. The single byte 0 is incomplete rather than
    // unknown, so length comes before version; a cleared options bit gives code 4 although the tag
    // no longer fits either, so options come before the tag. From 34 bytes on, a cut container is
    // a tag mismatch: at 50 bytes just 16 follow the header, fewer than a tag needs, and the
    // result is still code 1.
    const Case cases[] = {
        { "version 1", withByte(0, 1), 2, "Unknown header" },
        { "version 4", withByte(0, 4), 2, "Unknown header" },
        { "version 0, nothing else", { 0 }, 3, "Incomplete container" },
        { "options bit cleared", withByte(1, 0x00), 4, "Cipher setup failed" },
        { "options bit cleared, other bits set", withByte(1, 0xFE), 4, "Cipher setup failed" },
        { "0 bytes", {}, 3, "Incomplete container" },
        { "1 byte", truncated(1), 3, "Incomplete container" },
        { "33 bytes", truncated(33), 3, "Incomplete container" },
        { "header and part of a tag", truncated(50), 1, "HMAC Mismatch" },
        { "81 bytes", truncated(81), 1, "HMAC Mismatch" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectError(container::open(c.data, kAsciiPassphrase), c.code, c.description);
    }
}

TEST(Container, CipherFailuresBehindAValidTagReleaseNothing)
{
    // Tag fine, but no ciphertext at all, or a final block whose padding is invalid.
    const Bytes noCiphertext = forgeWithValidTag(kAsciiPassphrase, {});
    expectError(container::open(noCiphertext, kAsciiPassphrase), 5, "Decryption failed");
    // Two whole blocks, so the length is acceptable and the failure comes from the padding of the
    // decrypted last block.
    const Bytes badPadding = forgeWithValidTag(kAsciiPassphrase, Bytes(32, 0x5a));
    expectError(container::open(badPadding, kAsciiPassphrase), 5, "Decryption failed");
    // 20 bytes are one block and 4 left over, which a block cipher with padding cannot finish.
    const Bytes partialBlock = forgeWithValidTag(kAsciiPassphrase, Bytes(20, 0x5a));
    expectError(container::open(partialBlock, kAsciiPassphrase), 5, "Decryption failed");
}

TEST(Container, SealRejectsInvalidArguments)
{
    // 4 and 1 lie just outside the accepted versions 2 and 3.
    EXPECT_THROW(sealFixed("x", kAsciiPassphrase, 4), std::invalid_argument);
    EXPECT_THROW(sealFixed("x", kAsciiPassphrase, 1), std::invalid_argument);
    // One byte short of the 8 a salt needs; the IV below is likewise one short of 16.
    EXPECT_THROW(container::sealWith(bytesOf("x"), kAsciiPassphrase, 3, Bytes(7), kHmacSalt, kIv),
        std::invalid_argument);
    EXPECT_THROW(container::sealWith(bytesOf("x"), kAsciiPassphrase, 3, kEncSalt, kHmacSalt, Bytes(15)),
        std::invalid_argument);
}
