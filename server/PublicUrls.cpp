/*
 * Joins the request's public base, a fixed folder and a relative path as they stand; a path with a
 * leading slash would give a double one.
 */
#include "PublicUrls.h"

#include "CommandRequest.h"

namespace urls {

std::string media(const CommandRequest& request, std::string_view relativePath)
{
    if (relativePath.empty())
        return {};
    return request.publicBase() + "/media/" + std::string(relativePath);
}

std::string upload(const CommandRequest& request, std::string_view relativePath)
{
    if (relativePath.empty())
        return {};
    return request.publicBase() + "/uploads/" + std::string(relativePath);
}

} // namespace urls
