#pragma once

#include "platform/host/Host.h"

#include <filesystem>
#include <memory>

namespace esc {

// Makes every component type of the game and the engine known by name; again after
// `Statics::resetAll`, which forgets them.
void registerAllTypes();

// The folder of the game's own scene files (GameFiles.h).
std::filesystem::path shippedScenesFolder();
// The folder of the assets, the sounds in its `audio` folder (GameFiles.h).
std::filesystem::path shippedAssetsFolder();

// A fresh host with every type declared, the shipped scenes registered and the shipped
// settings applied.
std::unique_ptr<Host> makeGameHost(HostSettings settings);

}  // namespace esc
