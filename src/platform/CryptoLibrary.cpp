// The client's cryptography (the video-source container, the children's code) loaded from
// libcrypto the first time it is needed instead of linked: mapping and relocating that library
// cost every start about a millisecond and 1.4 MiB before the first frame, although a user may
// browse for a long while before anything is opened or sealed. Each function below stands in for
// OpenSSL's function of the same name (the signatures are OpenSSL's own headers') and forwards to
// it. The client links this file instead of the library; the server, the tool and the fuzzers
// link OpenSSL itself.
//
// The library is libcrypto.so.3 unless TAVLORA_CRYPTO_LIBRARY names another. When it cannot be
// loaded every function fails the way OpenSSL's report failure, which the callers handle (and the
// cleanse still wipes). The stand-ins are hidden, so a library that links OpenSSL itself (the TLS
// backend, the test programs' HTTP client) keeps calling OpenSSL directly.

#include "core/LogCategories.h"
#include "platform/RuntimeLibrary.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <optional>

namespace {

struct CryptoLibrary {
    decltype(&CRYPTO_memcmp) memcmp;
    decltype(&OPENSSL_cleanse) cleanse;
    decltype(&RAND_bytes) randomBytes;
    decltype(&EVP_sha1) sha1;
    decltype(&EVP_sha256) sha256;
    decltype(&EVP_aes_256_cbc) aes256Cbc;
    decltype(&PKCS5_PBKDF2_HMAC) pbkdf2;
    decltype(&HMAC) hmac;
    decltype(&EVP_CIPHER_CTX_new) cipherNew;
    decltype(&EVP_CIPHER_CTX_free) cipherFree;
    decltype(&EVP_EncryptInit_ex) encryptInit;
    decltype(&EVP_EncryptUpdate) encryptUpdate;
    decltype(&EVP_EncryptFinal_ex) encryptFinal;
    decltype(&EVP_DecryptInit_ex) decryptInit;
    decltype(&EVP_DecryptUpdate) decryptUpdate;
    decltype(&EVP_DecryptFinal_ex) decryptFinal;
};

std::optional<CryptoLibrary> loadCryptoLibrary()
{
    RuntimeLibrary library("TAVLORA_CRYPTO_LIBRARY", "libcrypto.so.3");
    CryptoLibrary table {};
    const bool complete = library.open() && library.resolve("CRYPTO_memcmp", table.memcmp)
        && library.resolve("OPENSSL_cleanse", table.cleanse) && library.resolve("RAND_bytes", table.randomBytes)
        && library.resolve("EVP_sha1", table.sha1) && library.resolve("EVP_sha256", table.sha256)
        && library.resolve("EVP_aes_256_cbc", table.aes256Cbc)
        && library.resolve("PKCS5_PBKDF2_HMAC", table.pbkdf2) && library.resolve("HMAC", table.hmac)
        && library.resolve("EVP_CIPHER_CTX_new", table.cipherNew)
        && library.resolve("EVP_CIPHER_CTX_free", table.cipherFree)
        && library.resolve("EVP_EncryptInit_ex", table.encryptInit)
        && library.resolve("EVP_EncryptUpdate", table.encryptUpdate)
        && library.resolve("EVP_EncryptFinal_ex", table.encryptFinal)
        && library.resolve("EVP_DecryptInit_ex", table.decryptInit)
        && library.resolve("EVP_DecryptUpdate", table.decryptUpdate)
        && library.resolve("EVP_DecryptFinal_ex", table.decryptFinal);
    if (!complete) {
        qCWarning(lcApp).noquote() << "the cryptography library could not be loaded:" << library.failure();
        return std::nullopt;
    }
    return table;
}

// Loaded once, safely from any thread; a failure stays.
const CryptoLibrary* loadedCrypto()
{
    static const std::optional<CryptoLibrary> table = loadCryptoLibrary();
    return table ? &*table : nullptr;
}

// Calls the library's function, or answers `failed` when the library is not there.
template <auto function, typename Result, typename... Arguments>
Result forward(Result failed, Arguments... arguments)
{
    const CryptoLibrary* library = loadedCrypto();
    return library ? (library->*function)(arguments...) : failed;
}

} // namespace

#pragma GCC visibility push(hidden)
extern "C" {

int CRYPTO_memcmp(const void* a, const void* b, size_t length)
{
    return forward<&CryptoLibrary::memcmp>(1, a, b, length); // unequal: nothing unchecked passes
}

void OPENSSL_cleanse(void* pointer, size_t length)
{
    if (const CryptoLibrary* library = loadedCrypto()) {
        library->cleanse(pointer, length);
        return;
    }
    volatile auto* bytes = static_cast<volatile unsigned char*>(pointer);
    while (length-- > 0)
        *bytes++ = 0;
}

int RAND_bytes(unsigned char* buffer, int count)
{
    return forward<&CryptoLibrary::randomBytes>(0, buffer, count);
}

const EVP_MD* EVP_sha1()
{
    return forward<&CryptoLibrary::sha1>(static_cast<const EVP_MD*>(nullptr));
}

const EVP_MD* EVP_sha256()
{
    return forward<&CryptoLibrary::sha256>(static_cast<const EVP_MD*>(nullptr));
}

const EVP_CIPHER* EVP_aes_256_cbc()
{
    return forward<&CryptoLibrary::aes256Cbc>(static_cast<const EVP_CIPHER*>(nullptr));
}

int PKCS5_PBKDF2_HMAC(const char* pass, int passLength, const unsigned char* salt, int saltLength,
    int iterations, const EVP_MD* digest, int keyLength, unsigned char* out)
{
    return forward<&CryptoLibrary::pbkdf2>(0, pass, passLength, salt, saltLength, iterations, digest, keyLength, out);
}

unsigned char* HMAC(const EVP_MD* digest, const void* key, int keyLength, const unsigned char* data,
    size_t dataLength, unsigned char* md, unsigned int* mdLength)
{
    return forward<&CryptoLibrary::hmac>(
        static_cast<unsigned char*>(nullptr), digest, key, keyLength, data, dataLength, md, mdLength);
}

EVP_CIPHER_CTX* EVP_CIPHER_CTX_new()
{
    return forward<&CryptoLibrary::cipherNew>(static_cast<EVP_CIPHER_CTX*>(nullptr));
}

void EVP_CIPHER_CTX_free(EVP_CIPHER_CTX* context)
{
    // A context exists only if the library made it.
    if (const CryptoLibrary* library = loadedCrypto())
        library->cipherFree(context);
}

int EVP_EncryptInit_ex(EVP_CIPHER_CTX* context, const EVP_CIPHER* cipher, ENGINE* engine,
    const unsigned char* key, const unsigned char* iv)
{
    return forward<&CryptoLibrary::encryptInit>(0, context, cipher, engine, key, iv);
}

int EVP_EncryptUpdate(EVP_CIPHER_CTX* context, unsigned char* out, int* outLength, const unsigned char* in,
    int inLength)
{
    return forward<&CryptoLibrary::encryptUpdate>(0, context, out, outLength, in, inLength);
}

int EVP_EncryptFinal_ex(EVP_CIPHER_CTX* context, unsigned char* out, int* outLength)
{
    return forward<&CryptoLibrary::encryptFinal>(0, context, out, outLength);
}

int EVP_DecryptInit_ex(EVP_CIPHER_CTX* context, const EVP_CIPHER* cipher, ENGINE* engine,
    const unsigned char* key, const unsigned char* iv)
{
    return forward<&CryptoLibrary::decryptInit>(0, context, cipher, engine, key, iv);
}

int EVP_DecryptUpdate(EVP_CIPHER_CTX* context, unsigned char* out, int* outLength, const unsigned char* in,
    int inLength)
{
    return forward<&CryptoLibrary::decryptUpdate>(0, context, out, outLength, in, inLength);
}

int EVP_DecryptFinal_ex(EVP_CIPHER_CTX* context, unsigned char* out, int* outLength)
{
    return forward<&CryptoLibrary::decryptFinal>(0, context, out, outLength);
}

} // extern "C"
#pragma GCC visibility pop
