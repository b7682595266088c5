#pragma once

#include "platform/core/Result.h"

#include <cstddef>
#include <filesystem>
#include <string>

namespace esc {

// Reads a whole file of at most `maxBytes`. A folder, a device or a socket is refused for what
// it is, and a file (or pipe) that goes on past the limit is refused once the limit is passed,
// so /dev/zero or a huge file never fills memory. Never throws.
Result<std::string> readTextFile(const std::filesystem::path& file, std::size_t maxBytes);

}  // namespace esc
