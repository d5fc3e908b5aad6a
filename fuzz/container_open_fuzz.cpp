// Fuzzes container::open with arbitrary bytes, and checks with each input as a plaintext that
// sealing opens to the same bytes and that a changed byte is always an HMAC mismatch.
#include "episode/container/Container.h"

#include <cstdlib>
#include <string>

namespace {

const std::string kPassphrases[] = { "Tavlora-Pass-16c", "كلمة سر 😀" };
const container::Bytes kEncSalt(8, 0x11);
const container::Bytes kHmacSalt(8, 0x22);
const container::Bytes kIv(16, 0x33);

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> input(data, size);

    // Arbitrary bytes: an error with a known code, or (never expected) a plaintext that fits.
    const auto opened = container::open(input, kPassphrases[0]);
    if (opened.plaintext)
        check(opened.plaintext->size() + 34 + 32 < size);
    else
        check(opened.error.code >= 1 && opened.error.code <= 6 && !opened.error.description.empty());

    if (size == 0)
        return 0;
    // First byte: version, pass phrase and which byte to change; the rest is the plaintext.
    const int version = (data[0] & 1) ? 2 : 3;
    const std::string& passphrase = kPassphrases[(data[0] >> 1) & 1];
    const auto plaintext = input.subspan(1);
    const container::Bytes sealed
        = container::sealWith(plaintext, passphrase, version, kEncSalt, kHmacSalt, kIv);
    check(sealed.size() == 34 + (plaintext.size() / 16 + 1) * 16 + 32);

    const auto reopened = container::open(sealed, passphrase);
    check(reopened.plaintext
        && std::equal(
            reopened.plaintext->begin(), reopened.plaintext->end(), plaintext.begin(), plaintext.end()));

    container::Bytes changed = sealed;
    const std::size_t index = 1 + (data[0] >> 2) % (sealed.size() - 1);
    changed[index] ^= index == 1 ? 0x02 : 0x01; // keep options bit 0 so the tag decides
    const auto tampered = container::open(changed, passphrase);
    check(!tampered.plaintext && tampered.error.code == 1);
    return 0;
}
