/*
 * Decides where the game's scenes, settings and assets are, and tests whether a data folder can be
 * used. findGameFiles takes the first place that fits and lets applyOverrides replace single
 * paths; gameFiles wraps it for callers that need an answer even when the search fails. Nothing is
 * cached, so each call looks at the environment and the disk again.
 */
#include "app/GameFiles.h"

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <system_error>
#include <unistd.h>

namespace esc {

namespace {

namespace fs = std::filesystem;

std::string quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

GameFiles under(const fs::path& home) { return {home / "scenes", home / "settings" / "escapade.json", home / "assets"}; }

bool holdsScenes(const fs::path& home) {
  std::error_code ignored;
  return fs::is_directory(home / "scenes", ignored);
}

// /proc/self/exe is Linux's link to the running program. An empty path stands for failure, and
// inside answers false for it.
fs::path executable() {
  std::error_code failed;
  const fs::path self = fs::read_symlink("/proc/self/exe", failed);
  return failed ? fs::path() : self;
}

// Whether `path` lies inside `folder`, both as they are on disk.
bool inside(const fs::path& path, const fs::path& folder) {
  std::error_code failed;
  const fs::path base = fs::weakly_canonical(folder, failed);
  if (failed || path.empty()) return false;
  // With base /b, the path /b/bin/x gives "bin/x" and counts as inside, while /c/x gives "../c/x"
  // and does not.
  const std::string relative = path.lexically_relative(base).string();
  return !relative.empty() && !relative.starts_with("..");
}

void applyOverrides(GameFiles& files) {
  auto variable = [](const char* name) -> const char* {
    const char* value = std::getenv(name);
    // A variable set to an empty string counts as unset.
    return value && *value ? value : nullptr;
  };
  if (const char* scenes = variable("ESCAPADE_SCENES")) files.scenes = scenes;
  if (const char* settings = variable("ESCAPADE_SETTINGS")) files.settings = settings;
  if (const char* assets = variable("ESCAPADE_ASSETS")) files.assets = assets;
}

GameFiles buildTree() { return {ESCAPADE_SCENES_DIR, ESCAPADE_SETTINGS_FILE, ESCAPADE_ASSETS_DIR}; }

}  // namespace

Result<GameFiles> findGameFiles() {
  GameFiles files;
  const fs::path self = executable();
  const fs::path installed = self.parent_path() / ESCAPADE_INSTALLED_DATA;
  if (const char* home = std::getenv("ESCAPADE_HOME"); home && *home) {
    // A home that is named but holds no scenes is an error, not a reason to try the next place, so
    // a mistyped folder is not silently replaced by another.
    if (!holdsScenes(home)) return Error{"escapade: ESCAPADE_HOME names " + quoted(home) + ", which holds no scenes folder"};
    files = under(home);
  } else if (holdsScenes(installed)) {
    files = under(installed.lexically_normal());
  } else if (inside(self, ESCAPADE_BUILD_DIR)) {
    files = buildTree();
  } else {
    return Error{"escapade: the game's files are missing: no scenes folder in " + quoted(installed.lexically_normal()) +
                 " beside the executable; set ESCAPADE_HOME to the folder that holds scenes/, settings/ and assets/"};
  }
  applyOverrides(files);
  return files;
}

GameFiles gameFiles() {
  Result<GameFiles> found = findGameFiles();
  if (found) return *found;
  GameFiles files = buildTree();
  applyOverrides(files);
  return files;
}

Status checkDataFolder(const fs::path& folder) {
  std::error_code failed;
  const std::string named = "escapade: --data " + quoted(folder);
  if (fs::exists(folder, failed) && !fs::is_directory(folder, failed)) return Error{named + " is not a folder"};
  // Succeeds without change when the folder exists, and resets failed, so an error left by the
  // checks above does not count.
  fs::create_directories(folder, failed);
  if (failed) return Error{named + " cannot be made: " + failed.message()};
  // Permission bits say nothing for every user (nor on a read-only mount): try a write.
  const fs::path probe = folder / (".escapade-write-check-" + std::to_string(::getpid()));
  // O_EXCL makes open fail rather than reuse a file of that name, so the remove below deletes only
  // a file this call made.
  const int descriptor = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (descriptor < 0) return Error{named + " cannot be written: " + std::generic_category().message(errno)};
  ::close(descriptor);
  fs::remove(probe, failed);
  return {};
}

}  // namespace esc
