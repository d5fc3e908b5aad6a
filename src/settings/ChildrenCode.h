#pragma once

#include <QString>

// The children-mode code as the preferences keep it: never the code itself, but a salted,
// deliberately slow digest of it ("pbkdf2-sha256:<iterations>:<salt hex>:<digest hex>"), so that
// someone who can read the preferences file cannot read the code. Stores written by earlier
// versions hold the code in clear; `matches` still accepts those and `isSealed` tells the caller
// to rewrite them.
namespace childrenCode {

// A fresh random salt at each call, so two equal codes give two different stored values.
[[nodiscard]] QString seal(const QString& code);
// Whether `typed` is the code `stored` stands for (sealed or, from older stores, in clear).
[[nodiscard]] bool matches(const QString& stored, const QString& typed);
// False for a value still in clear.
[[nodiscard]] bool isSealed(const QString& stored);

} // namespace childrenCode
