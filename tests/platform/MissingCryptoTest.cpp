#include "ChildProgram.h"
#include "episode/container/Container.h"

#include <openssl/crypto.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>

namespace {

// The stand-ins of platform/CryptoLibrary.cpp, tested here because this program, like the client,
// does not link OpenSSL (the programs of the screens' tests do, for the cast receiver's
// certificate, and so call OpenSSL directly).
//
// Without the cryptography library the client stays up: a container does not open (and never
// yields plaintext), sealing reports the failed random generator, and a key buffer is still
// wiped.
void useContainerWithoutLibrary()
{
    const container::Bytes plaintext { 'u', 'r', 'l' };
    const std::array<std::uint8_t, 8> salt {};
    const std::array<std::uint8_t, 16> iv {};
    // A keyed version-3 container of the right shape (header, one block, tag): opening it stops
    // at the key derivation.
    container::Bytes sealed(2 + 8 + 8 + 16 + 16 + 32, 0);
    sealed[0] = 3;
    sealed[1] = 1;
    const auto opened = container::open(sealed, "0123456789abcdef");
    EXPECT_FALSE(opened.plaintext);
    EXPECT_EQ(opened.error.code, static_cast<int>(container::ErrorCode::KeyDerivation));
    EXPECT_THROW((void)container::seal(plaintext, "0123456789abcdef"), std::runtime_error);
    EXPECT_THROW((void)container::sealWith(plaintext, "0123456789abcdef", 3, salt, salt, iv), std::runtime_error);

    std::array<unsigned char, 32> key;
    key.fill(0xAB);
    OPENSSL_cleanse(key.data(), key.size());
    for (const unsigned char byte : key)
        EXPECT_EQ(byte, 0);
}

// The library is looked up once per program: the missing one is given to a fresh program.
TEST(MissingCryptoTest, TheContainerFailsSafelyWhenTheLibraryIsMissing)
{
    if (inChildProgram()) {
        useContainerWithoutLibrary();
        return;
    }
    QTemporaryDir dir;
    std::string output;
    EXPECT_TRUE(passesInChildProgram(
        { { QStringLiteral("TAVLORA_CRYPTO_LIBRARY"), dir.filePath(QStringLiteral("libcrypto.so.3")) } }, &output))
        << output;
}

} // namespace
