#pragma once

#include "episode/container/Container.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace container {

std::string base64Encode(std::span<const std::uint8_t> data);

// Strict: one unbroken run of the standard alphabet with '=' padding; anything else fails.
std::optional<Bytes> base64DecodeStrict(std::string_view text);

} // namespace container
