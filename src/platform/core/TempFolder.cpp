#include "platform/core/TempFolder.h"

#include <cstdlib>
#include <string>

namespace esc {

std::filesystem::path makeTemporaryFolder(std::string_view prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

}  // namespace esc
