#pragma once

#include <string>
#include <string_view>

// Checks of client text and uploaded bytes, shared by the community commands.
namespace validation {

// The address test the client applies too: local@domain.tld with a 2-4 letter ending.
[[nodiscard]] bool isEmail(std::string_view text);

// Removes blanks (spaces, tabs and the Unicode space separators) from both ends; line breaks stay.
[[nodiscard]] std::string trimBlanks(std::string_view text);

// True when the text holds a control character (line breaks included), which no name may hold.
[[nodiscard]] bool hasControlCharacter(std::string_view text);

// "png" or "jpeg" when the bytes start like such a picture, empty otherwise.
[[nodiscard]] std::string imageKind(std::string_view bytes);

// True when the bytes start with the SQLite 3 file header.
[[nodiscard]] bool hasSqliteHeader(std::string_view bytes);

} // namespace validation
