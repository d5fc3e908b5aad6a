#pragma once

#include <string>
#include <string_view>

class CommandRequest;

// Absolute URLs of files the server itself serves, so that clients load pictures and videos
// from the same address they reached the commands at.
namespace urls {

// A file under the media folder (served at /media/); empty for an empty path.
[[nodiscard]] std::string media(const CommandRequest& request, std::string_view relativePath);
// A file under the uploads folder (served at /uploads/); empty for an empty path.
[[nodiscard]] std::string upload(const CommandRequest& request, std::string_view relativePath);

} // namespace urls
