#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace esc {

// A new, empty, uniquely named folder under the system's temporary folder ($TMPDIR, else /tmp).
// When $TMPDIR is missing or unusable the folder is made under /tmp instead, and `warning` (when
// given) says why; when no folder can be made at all the path is empty and `warning` says so.
// Never throws.
std::filesystem::path makeTemporaryFolder(std::string_view prefix, std::string* warning = nullptr);

}  // namespace esc
