#pragma once

#include <string>

// The bytes of a small real library file whose one favourite row names `marker`, for backup
// uploads that must be told apart.
std::string libraryFile(const std::string& marker);
