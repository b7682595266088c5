#pragma once

#include <filesystem>
#include <string_view>

namespace esc {

// A new, empty, uniquely named folder under the system's temporary folder.
std::filesystem::path makeTemporaryFolder(std::string_view prefix);

}  // namespace esc
