#include "episode/container/Container.h"

namespace container {

OpenResult open(std::span<const std::uint8_t>, std::string_view)
{
    return {std::nullopt, Error{3, "Incomplete container"}};
}

Bytes seal(std::span<const std::uint8_t>, std::string_view, int)
{
    return {};
}

Bytes sealWith(std::span<const std::uint8_t>, std::string_view, int, std::span<const std::uint8_t>,
               std::span<const std::uint8_t>, std::span<const std::uint8_t>)
{
    return {};
}

} // namespace container
