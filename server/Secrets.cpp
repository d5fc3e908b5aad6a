/*
 * Hashes and checks passwords with PBKDF2 and makes random hex, digit and word strings, with
 * OpenSSL supplying the random bytes and the key derivation. A stored password is one text that
 * carries its scheme, iteration count and salt beside the hash, so checking it repeats the
 * derivation with those values and compares. Failures inside OpenSSL throw, while a stored text
 * that cannot be parsed just fails the check.
 */
#include "Secrets.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace secrets {

namespace {

#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
constexpr int kIterations = 2; // fuzz builds only: time goes to the request handling, not to hashing
#else
// Applies to new hashes; verifyPassword uses the count written in the stored text, so older hashes
// still match after a change.
constexpr int kIterations = 310000;
#endif
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;
constexpr std::string_view kScheme = "pbkdf2-sha256";

std::vector<unsigned char> randomBytes(std::size_t count)
{
    std::vector<unsigned char> bytes(count);
    if (count > 0 && RAND_bytes(bytes.data(), static_cast<int>(count)) != 1)
        throw std::runtime_error("no random bytes available");
    return bytes;
}

std::string toHex(const unsigned char* data, std::size_t size)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        hex += digits[data[i] >> 4];
        hex += digits[data[i] & 0x0F];
    }
    return hex;
}

// Accepts lowercase digits only, as toHex writes them; "3a" gives 3 * 16 + 10 = 58. On false, out
// may hold the bytes read so far.
bool fromHex(std::string_view hex, std::vector<unsigned char>& out)
{
    if (hex.size() % 2 != 0)
        return false;
    const auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    out.clear();
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = nibble(hex[i]);
        const int low = nibble(hex[i + 1]);
        if (high < 0 || low < 0)
            return false;
        out.push_back(static_cast<unsigned char>(high * 16 + low));
    }
    return true;
}

std::vector<unsigned char> derive(std::string_view password, const std::vector<unsigned char>& salt, int iterations)
{
    std::vector<unsigned char> hash(kHashBytes);
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
            static_cast<int>(salt.size()), iterations, EVP_sha256(), static_cast<int>(hash.size()), hash.data())
        != 1)
        throw std::runtime_error("password hashing failed");
    return hash;
}

// Uniform choice from an alphabet by rejecting bytes of the incomplete last round.
std::string randomFrom(std::string_view alphabet, std::size_t count)
{
    // With 10 digits, 256 % 10 is 6 and the limit is 250: bytes 250 to 255 would make 0 to 5
    // likelier. The 56-character alphabet gives 224.
    const unsigned limit = 256 - (256 % alphabet.size());
    std::string out;
    while (out.size() < count) {
        // Twice the bytes needed usually makes one round enough; the outer loop draws again when
        // too many were rejected.
        for (const unsigned char byte : randomBytes(count * 2)) {
            if (byte < limit && out.size() < count)
                out += alphabet[byte % alphabet.size()];
        }
    }
    return out;
}

} // namespace

std::string hashPassword(std::string_view password)
{
    const auto salt = randomBytes(kSaltBytes);
    const auto hash = derive(password, salt, kIterations);
    return std::string(kScheme) + "$" + std::to_string(kIterations) + "$" + toHex(salt.data(), salt.size()) + "$"
        + toHex(hash.data(), hash.size());
}

bool verifyPassword(std::string_view password, std::string_view stored)
{
    // scheme $ iterations $ salt $ hash
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (fields.size() < 4) {
        const auto end = stored.find('$', start);
        fields.push_back(stored.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    if (fields.size() != 4 || fields[0] != kScheme)
        return false;
    int iterations = 0;
    for (const char c : fields[1]) {
        // Checked before multiplying, so the value stays at or below 100,000,009 and cannot
        // overflow an int. An empty field leaves 0, which is refused below.
        if (c < '0' || c > '9' || iterations > 10'000'000)
            return false;
        iterations = iterations * 10 + (c - '0');
    }
    std::vector<unsigned char> salt;
    std::vector<unsigned char> expected;
    if (iterations <= 0 || !fromHex(fields[2], salt) || !fromHex(fields[3], expected) || expected.empty())
        return false;
    const auto actual = derive(password, salt, iterations);
    // CRYPTO_memcmp takes the same time wherever the bytes differ; it needs equal lengths, hence
    // the size check first.
    return actual.size() == expected.size() && CRYPTO_memcmp(actual.data(), expected.data(), actual.size()) == 0;
}

std::string randomHex(std::size_t bytes)
{
    const auto data = randomBytes(bytes);
    return toHex(data.data(), data.size());
}

std::string randomDigits(std::size_t count)
{
    return randomFrom("0123456789", count);
}

std::string randomWord(std::size_t count)
{
    // Leaves out l, o, I, O, 0 and 1, which look alike in many fonts.
    return randomFrom("abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789", count);
}

} // namespace secrets
