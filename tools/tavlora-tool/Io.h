#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tool {

// Reads the whole file, or standard input for an empty path or "-". std::nullopt on error.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> readInput(const std::string& path);

// Writes raw bytes to standard output; false when the write fails (closed pipe, full disk).
[[nodiscard]] bool writeOutput(std::span<const std::uint8_t> bytes);

// Lower- or upper-case hex, even length, nothing else.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> parseHex(const std::string& text);

} // namespace tool
