#pragma once

#include <string>

class CommandRequest;

// The two picture URLs of an episode from its stored picture base ("episodes/12" gives
// episodes/12-170.png and episodes/12-300.png under the media folder).
namespace episode {

[[nodiscard]] std::string smallPicture(const CommandRequest& request, const std::string& pictureBase);
[[nodiscard]] std::string largePicture(const CommandRequest& request, const std::string& pictureBase);

} // namespace episode
