#pragma once

#include "platform/core/Result.h"

#include <filesystem>

namespace esc {

// The game's own files: the shipped scenes, the settings file and the assets (sound clips).
struct GameFiles {
  std::filesystem::path scenes;
  std::filesystem::path settings;
  std::filesystem::path assets;
};

// Where they are, looked for in this order:
//   $ESCAPADE_HOME, a folder holding scenes/, settings/escapade.json and assets/;
//   the install's data folder beside the executable's (bin/escapade finds share/escapade);
//   the source and build folders, for an executable run from the build it was made in.
// $ESCAPADE_SCENES, $ESCAPADE_SETTINGS and $ESCAPADE_ASSETS then name single parts anew.
// When none holds the scenes, the error is one line naming where it looked.
Result<GameFiles> findGameFiles();

// The files found; the build's own folders when none were (the command line refuses to start then).
GameFiles gameFiles();

// Why `--data FOLDER` cannot be the persistent data folder (a file, a folder that cannot be
// made or written); nothing when it can. The folder is made when it is missing.
Status checkDataFolder(const std::filesystem::path& folder);

}  // namespace esc
