#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Whole-file reads and writes under the data folder.
namespace stored_files {

// Writes the bytes to a new file beside `target` under a name of its own (so writers of the same
// target never share one) and makes them durable; the caller renames it with `replace` or
// removes it.
[[nodiscard]] std::filesystem::path writeBeside(const std::filesystem::path& target, std::string_view bytes);

// Renames a file from `writeBeside` over the target and makes the rename durable: a reader, or
// the server after a crash or a power cut, sees the old file or the new one, never part of one.
void replace(const std::filesystem::path& written, const std::filesystem::path& target);

// writeBeside, then replace.
void writeAtomically(const std::filesystem::path& target, std::string_view bytes);

// Makes the creation, renaming and removal of files in `folder` durable.
void syncFolder(const std::filesystem::path& folder);

// Removes what writes cut short by a crash left in `folder`.
void removeUnfinished(const std::filesystem::path& folder);

[[nodiscard]] std::optional<std::string> read(const std::filesystem::path& path);

} // namespace stored_files
