/*
 * Makes the folder with mkdtemp, first under TMPDIR when that is set and not empty, then under
 * /tmp, and tells of a fallback or failure through the optional warning.
 */
#include "platform/core/TempFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace esc {

namespace {

// mkdtemp's own error text, or empty when the folder was made.
std::string makeUnder(const std::filesystem::path& parent, std::string_view prefix, std::filesystem::path& made) {
  // mkdtemp overwrites the six X characters in place, so it needs a writable string, which then
  // holds the real path.
  std::string pattern = (parent / (std::string(prefix) + "XXXXXX")).string();
  if (!mkdtemp(pattern.data())) return std::strerror(errno);
  // Written on success alone, so a failed first try leaves it empty for the second.
  made = pattern;
  return {};
}

}  // namespace

std::filesystem::path makeTemporaryFolder(std::string_view prefix, std::string* warning) {
  std::filesystem::path made;
  const char* tmpdir = std::getenv("TMPDIR");
  if (!tmpdir || !*tmpdir) {
    if (std::string error = makeUnder("/tmp", prefix, made); !error.empty() && warning) {
      *warning = "no temporary folder can be made in /tmp: " + error;
    }
    return made;
  }
  const std::string inTmpdir = makeUnder(tmpdir, prefix, made);
  if (inTmpdir.empty()) return made;
  const std::string inTmp = makeUnder("/tmp", prefix, made);
  if (warning) {
    *warning = "the temporary folder TMPDIR=" + std::string(tmpdir) + " cannot be used (" + inTmpdir + "); " +
               (inTmp.empty() ? "using /tmp instead" : "nor can /tmp (" + inTmp + ")");
  }
  return made;
}

}  // namespace esc
