// Opening the video-source container beside the bare primitives it is made of.
//
//   1. decrypt: of a typical 200-byte answer (Base64, open, JSON) beside two bare PBKDF2-HMAC-SHA1
//      derivations of 10000 iterations, the floor of any opening; bound 1.05.
//   2. open() of a 1 MiB container beside bare AES-256-CBC decryption plus HMAC-SHA256 of the same
//      bytes, both with the two derivations included since no opening can skip them; bound 1.2.
//      The bulk part alone (1 MiB open minus a small open, beside bare AES plus HMAC) is printed too.
//
// Rounds alternate between the measured operation and its baseline so that frequency changes
// and neighbours on the machine hit both alike; each figure is the median over the rounds.
#include "episode/VideoSourceDecoder.h"
#include "episode/container/Base64.h"
#include "episode/container/Container.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using container::Bytes;

const std::string kPassphrase = "Tavlora-Pass-16c";
constexpr int kIterations = 10000;

volatile std::size_t g_sink = 0; // keeps results observable so nothing is optimised away

double secondsPerCall(const std::function<void()>& op, int calls)
{
    const auto start = Clock::now();
    for (int i = 0; i < calls; ++i)
        op();
    return std::chrono::duration<double>(Clock::now() - start).count() / calls;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Comparison {
    double measured = 0;
    double baseline = 0;
    double ratio = 0; // median of the per-round ratios
};

Comparison compare(const std::function<void()>& measured, const std::function<void()>& baseline, int rounds,
    int callsPerRound)
{
    measured(); // warm caches and OpenSSL's algorithm fetches before timing
    baseline();
    std::vector<double> a;
    std::vector<double> b;
    std::vector<double> ratios;
    for (int r = 0; r < rounds; ++r) {
        // Alternate the order as well, so neither side always runs right after the other.
        double ta = 0;
        double tb = 0;
        if (r % 2 == 0) {
            ta = secondsPerCall(measured, callsPerRound);
            tb = secondsPerCall(baseline, callsPerRound);
        } else {
            tb = secondsPerCall(baseline, callsPerRound);
            ta = secondsPerCall(measured, callsPerRound);
        }
        a.push_back(ta);
        b.push_back(tb);
        ratios.push_back(ta / tb);
    }
    return { median(a), median(b), median(ratios) };
}

void bareDerivations(const std::array<std::uint8_t, 8>& encSalt, const std::array<std::uint8_t, 8>& hmacSalt)
{
    std::array<std::uint8_t, 32> encKey {};
    std::array<std::uint8_t, 32> hmacKey {};
    PKCS5_PBKDF2_HMAC(kPassphrase.data(), static_cast<int>(kPassphrase.size()), encSalt.data(), 8,
        kIterations, EVP_sha1(), 32, encKey.data());
    PKCS5_PBKDF2_HMAC(kPassphrase.data(), static_cast<int>(kPassphrase.size()), hmacSalt.data(), 8,
        kIterations, EVP_sha1(), 32, hmacKey.data());
    g_sink = g_sink + encKey[0] + hmacKey[0];
}

// AES-256-CBC decryption (with padding removal) and HMAC-SHA256 over header and ciphertext,
// straight on libcrypto with keys already at hand: the least any opening has to do in bulk.
void bareBulk(const Bytes& sealed, const std::array<std::uint8_t, 32>& encKey,
    const std::array<std::uint8_t, 32>& hmacKey, Bytes& out)
{
    const std::size_t ciphertextSize = sealed.size() - 34 - 32;
    std::array<std::uint8_t, 32> tag {};
    unsigned int tagLength = 0;
    HMAC(EVP_sha256(), hmacKey.data(), 32, sealed.data(), sealed.size() - 32, tag.data(), &tagLength);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int n = 0;
    int f = 0;
    EVP_DecryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, encKey.data(), sealed.data() + 18);
    EVP_DecryptUpdate(ctx, out.data(), &n, sealed.data() + 34, static_cast<int>(ciphertextSize));
    EVP_DecryptFinal_ex(ctx, out.data() + n, &f);
    EVP_CIPHER_CTX_free(ctx);
    g_sink = g_sink + tag[0] + static_cast<std::size_t>(n + f);
}

void printComparison(
    const char* title, const char* measuredName, const char* baselineName, const Comparison& c, double bound)
{
    std::printf("%s\n", title);
    std::printf("  %-44s %10.3f ms\n", measuredName, c.measured * 1e3);
    std::printf("  %-44s %10.3f ms\n", baselineName, c.baseline * 1e3);
    std::printf("  ratio %.3f (bound %.2f) %s\n\n", c.ratio, bound, c.ratio <= bound ? "ok" : "OVER");
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 21;

    // A typical answer: one source with a short note, about 200 Base64 characters.
    const QByteArray plaintext
        = R"({"result":[{"url":"https://cdn.example.net/v/1234/hd.mp4","note":"جودة"}]})";
    const Bytes sealedAnswer = container::seal(Bytes(plaintext.begin(), plaintext.end()), kPassphrase);
    const QByteArray answer = QByteArray::fromStdString(container::base64Encode(sealedAnswer));
    const QString passphrase = QString::fromStdString(kPassphrase);
    std::array<std::uint8_t, 8> encSalt {};
    std::array<std::uint8_t, 8> hmacSalt {};
    std::memcpy(encSalt.data(), sealedAnswer.data() + 2, 8);
    std::memcpy(hmacSalt.data(), sealedAnswer.data() + 10, 8);
    if (!decryptVideoSource(answer, passphrase)) {
        std::fprintf(stderr, "the sample answer does not decode\n");
        return 1;
    }

    const Comparison small = compare(
        [&] { g_sink = g_sink + static_cast<std::size_t>(decryptVideoSource(answer, passphrase)->size()); },
        [&] { bareDerivations(encSalt, hmacSalt); }, rounds, 5);

    Bytes big(1 << 20);
    RAND_bytes(big.data(), static_cast<int>(big.size()));
    const Bytes sealedBig = container::seal(big, kPassphrase);
    std::array<std::uint8_t, 32> encKey {};
    std::array<std::uint8_t, 32> hmacKey {};
    PKCS5_PBKDF2_HMAC(
        kPassphrase.data(), 16, sealedBig.data() + 2, 8, kIterations, EVP_sha1(), 32, encKey.data());
    PKCS5_PBKDF2_HMAC(
        kPassphrase.data(), 16, sealedBig.data() + 10, 8, kIterations, EVP_sha1(), 32, hmacKey.data());
    std::memcpy(encSalt.data(), sealedBig.data() + 2, 8);
    std::memcpy(hmacSalt.data(), sealedBig.data() + 10, 8);
    Bytes bulkOut(sealedBig.size());
    if (container::open(sealedBig, kPassphrase).plaintext != big) {
        std::fprintf(stderr, "the 1 MiB container does not open\n");
        return 1;
    }

    const Comparison large
        = compare([&] { g_sink = g_sink + container::open(sealedBig, kPassphrase).plaintext->size(); },
            [&] {
                bareDerivations(encSalt, hmacSalt);
                bareBulk(sealedBig, encKey, hmacKey, bulkOut);
            },
            rounds, 3);
    // The bulk path on its own: in each round, open() of the 1 MiB container minus open() of the
    // typical one (both pay the same two derivations), beside bare AES plus HMAC of 1 MiB.
    std::vector<double> bulkRatios;
    std::vector<double> bulkTimes;
    for (int r = 0; r < rounds; ++r) {
        const double openBig = secondsPerCall(
            [&] { g_sink = g_sink + container::open(sealedBig, kPassphrase).plaintext->size(); }, 3);
        const double openSmall = secondsPerCall(
            [&] { g_sink = g_sink + container::open(sealedAnswer, kPassphrase).plaintext->size(); }, 3);
        const double bare = secondsPerCall([&] { bareBulk(sealedBig, encKey, hmacKey, bulkOut); }, 3);
        bulkTimes.push_back(openBig - openSmall);
        bulkRatios.push_back((openBig - openSmall) / bare);
    }

    std::printf("container open benchmark, %d rounds, medians\n\n", rounds);
    printComparison(
        "1. typical answer", "decrypt: of the answer", "2 x PBKDF2-HMAC-SHA1, 10000 iterations", small, 1.05);
    std::printf("  (answer %lld Base64 characters, container %zu bytes)\n\n",
        static_cast<long long>(answer.size()), sealedAnswer.size());
    printComparison(
        "2. 1 MiB container", "open()", "2 x PBKDF2 + bare AES-256-CBC + HMAC-SHA256", large, 1.2);
    std::printf("  bulk part alone (open of 1 MiB minus open of the typical answer, beside bare AES + HMAC\n"
                "  of 1 MiB; informative, noisier): %.3f ms, ratio %.3f\n",
        median(bulkTimes) * 1e3, median(bulkRatios));
    return 0;
}
