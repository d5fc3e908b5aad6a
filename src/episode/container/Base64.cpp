/*
 * Converts between bytes and Base64 text by packing three bytes, or four characters of six bits,
 * into one 24-bit value and slicing it the other way. Decoding looks characters up in a table
 * built at compile time from the encoder's alphabet, so both directions agree.
 */
#include "episode/container/Base64.h"

#include <array>

namespace container {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t kInvalid = 0xFF;

// Entries start as 0xFF, which no real value from 0 to 63 can equal. '=' keeps that mark too, so
// padding in a wrong place fails like any foreign character.
constexpr std::array<std::uint8_t, 256> makeDecodeTable()
{
    std::array<std::uint8_t, 256> table {};
    table.fill(kInvalid);
    for (std::uint8_t i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = i;
    return table;
}

constexpr auto kDecode = makeDecodeTable();

[[nodiscard]] std::uint8_t sextet(char c)
{
    return kDecode[static_cast<unsigned char>(c)];
}

} // namespace

std::string base64Encode(std::span<const std::uint8_t> data)
{
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((data.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= data.size(); i += 3) {
        const std::uint32_t v
            = (std::uint32_t { data[i] } << 16) | (std::uint32_t { data[i + 1] } << 8) | data[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    // One or two bytes may remain. The single byte 0x41 becomes 0x410000 and gives "QQ==".
    const std::size_t rest = data.size() - i;
    if (rest > 0) {
        std::uint32_t v = std::uint32_t { data[i] } << 16;
        if (rest == 2)
            v |= std::uint32_t { data[i + 1] } << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// The answer must be exactly what the server produced: whole four-character groups, padding
// only at the very end, and no line breaks, blanks or other characters anywhere.
std::optional<Bytes> base64DecodeStrict(std::string_view text)
{
    if (text.size() % 4 != 0)
        return std::nullopt;
    // Stays 0 for empty text, which decodes to an empty result rather than a failure.
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=')
        padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;

    Bytes out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool lastGroup = i + 4 == text.size();
        const std::size_t padded = lastGroup ? padding : 0;
        std::uint32_t v = 0;
        for (std::size_t j = 0; j < 4 - padded; ++j) {
            const std::uint8_t s = sextet(text[i + j]);
            if (s == kInvalid)
                return std::nullopt;
            // The four characters land at shifts 18, 12, 6 and 0. "QUI=" gives 0x414200, of which
            // only 0x41 and 0x42 are kept.
            v |= std::uint32_t { s } << (18 - 6 * j);
        }
        out.push_back(static_cast<std::uint8_t>(v >> 16));
        if (padded < 2)
            out.push_back(static_cast<std::uint8_t>(v >> 8));
        if (padded < 1)
            out.push_back(static_cast<std::uint8_t>(v));
    }
    return out;
}

} // namespace container
