#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace esc {

struct TextFile {
  std::string text;
  std::string error;  // empty on success; says what the file is when it is not readable text
  bool ok() const { return error.empty(); }
};

// Reads a whole file of at most `maxBytes`. A folder, a device or a socket is refused for what
// it is, and a file (or pipe) that goes on past the limit is refused once the limit is passed,
// so /dev/zero or a huge file never fills memory. Never throws.
TextFile readTextFile(const std::filesystem::path& file, std::size_t maxBytes);

}  // namespace esc
