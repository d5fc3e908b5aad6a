#pragma once

#include <QString>

// The checks the account screens apply to what the user typed.
namespace accountInput {

// Removes the Unicode space separators and tabs from both ends; line breaks stay.
[[nodiscard]] QString trim(const QString& text);
// The whole text is local@domain.tld, the last part 2 to 4 ASCII letters.
[[nodiscard]] bool isValidEmail(const QString& text);
// User names: 3 to 20 UTF-16 code units.
[[nodiscard]] bool isAcceptableName(const QString& name);

} // namespace accountInput
