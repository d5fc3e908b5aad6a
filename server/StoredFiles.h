#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Whole-file reads and writes under the data folder.
namespace stored_files {

// Writes to a temporary file beside the target and renames it over the target, so a reader
// never sees half a file.
void writeAtomically(const std::filesystem::path& target, std::string_view bytes);

[[nodiscard]] std::optional<std::string> read(const std::filesystem::path& path);

} // namespace stored_files
