/*
 * Adds the size suffix to an episode's picture base and makes a media URL of it; an empty base
 * stays empty instead of becoming a link.
 */
#include "EpisodeRecords.h"

#include "PublicUrls.h"

namespace episode {

std::string smallPicture(const CommandRequest& request, const std::string& pictureBase)
{
    return pictureBase.empty() ? std::string() : urls::media(request, pictureBase + "-170.png");
}

std::string largePicture(const CommandRequest& request, const std::string& pictureBase)
{
    return pictureBase.empty() ? std::string() : urls::media(request, pictureBase + "-300.png");
}

} // namespace episode
