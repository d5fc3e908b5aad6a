#pragma once

#include <cstddef>
#include <string_view>

// UTF-8 checks for text that arrives from clients: answers must stay valid JSON, and length
// limits count UTF-16 code units like the client does.
namespace utf8 {

// Length of the valid UTF-8 sequence that starts at text[i], or 0 when it is not valid
// (overlong forms and surrogates are not valid).
[[nodiscard]] std::size_t sequenceLength(std::string_view text, std::size_t i);

[[nodiscard]] bool isValid(std::string_view text);

// Number of UTF-16 code units of valid UTF-8 text (a code point above U+FFFF counts 2).
[[nodiscard]] std::size_t utf16Length(std::string_view text);

} // namespace utf8
