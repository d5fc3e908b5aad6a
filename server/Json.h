#pragma once

#include <nlohmann/json.hpp>

#include <string>

// Answers are built as ordered documents: members come out in the order they were first set, so
// an answer reads the same on every run.
using Json = nlohmann::ordered_json;

namespace json {

// The compact UTF-8 text of an answer; use it rather than Json::dump(). It keeps the form clients
// have always been sent: control characters other than \n, \r and \t written as \u00XX, and each
// byte that begins no valid UTF-8 sequence written as one U+FFFD. It never throws.
[[nodiscard]] std::string dump(const Json& document);

} // namespace json
