#pragma once

#include <span>
#include <string>

namespace tool {

// `tavlora-tool container open|seal ...`; args start after the word "container".
// Returns the process exit status.
int runContainerCommand(std::span<const std::string> args);

} // namespace tool
