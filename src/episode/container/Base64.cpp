#include "episode/container/Base64.h"

namespace container {

std::string base64Encode(std::span<const std::uint8_t>)
{
    return {};
}

std::optional<Bytes> base64DecodeStrict(std::string_view)
{
    return std::nullopt;
}

} // namespace container
