/*
 * Checks client text byte by byte or by pattern and recognises uploads by their first bytes. Only
 * trimBlanks returns changed text, with two helpers that measure a single blank at either end.
 */
#include "Validation.h"

#include <array>
#include <regex>

namespace validation {

namespace {

// UTF-8 forms of the space separators other than U+0020 (U+00A0, U+1680, U+2000-U+200A,
// U+202F, U+205F, U+3000).
constexpr std::array<std::string_view, 17> kWideBlanks = { "\xC2\xA0", "\xE1\x9A\x80", "\xE2\x80\x80",
    "\xE2\x80\x81", "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86", "\xE2\x80\x87",
    "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80", "\t" };

std::size_t blankAtStart(std::string_view text)
{
    if (!text.empty() && text.front() == ' ')
        return 1;
    for (const auto blank : kWideBlanks) {
        if (text.substr(0, blank.size()) == blank)
            return blank.size();
    }
    return 0;
}

std::size_t blankAtEnd(std::string_view text)
{
    if (!text.empty() && text.back() == ' ')
        return 1;
    for (const auto blank : kWideBlanks) {
        // The size is tested first because the subtraction would wrap around for a text shorter
        // than the blank.
        if (text.size() >= blank.size() && text.substr(text.size() - blank.size()) == blank)
            return blank.size();
    }
    return 0;
}

} // namespace

bool isEmail(std::string_view text)
{
    static const std::regex pattern(R"([A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,4})");
    // The limit counts bytes and is applied before the regular expression has to run.
    if (text.size() > 254)
        return false;
    return std::regex_match(text.begin(), text.end(), pattern);
}

std::string trimBlanks(std::string_view text)
{
    // Each round removes one blank, until the helper returns 0, as it does for empty text. U+3000
    // and a space before "Ali" go as 3 bytes, then 1.
    while (const std::size_t n = blankAtStart(text))
        text.remove_prefix(n);
    while (const std::size_t n = blankAtEnd(text))
        text.remove_suffix(n);
    return std::string(text);
}

bool hasControlCharacter(std::string_view text)
{
    for (const char c : text) {
        // As signed chars, the bytes of non-ASCII letters would be negative and pass for control
        // characters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            return true;
    }
    return false;
}

std::string imageKind(std::string_view bytes)
{
    // Only the signature and a minimum size are tested; the picture isn't decoded.
    if (bytes.substr(0, 8) == std::string_view("\x89PNG\r\n\x1A\n", 8) && bytes.size() > 33)
        return "png";
    if (bytes.substr(0, 3) == std::string_view("\xFF\xD8\xFF", 3) && bytes.size() > 4)
        return "jpeg";
    return {};
}

bool hasSqliteHeader(std::string_view bytes)
{
    // The length is given because the header ends in a zero byte, where a view made from the plain
    // literal would stop.
    return bytes.substr(0, 16) == std::string_view("SQLite format 3\0", 16);
}

} // namespace validation
