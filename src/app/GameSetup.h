#pragma once

#include "platform/scene/Engine.h"

#include <filesystem>
#include <memory>

namespace esc {

// Makes every component type of the game and the engine known by name; again after
// `Statics::resetAll`, which forgets them.
void registerAllTypes();

// The folder of the game's own scene files: $ESCAPADE_SCENES when set, else the folder the
// build was made from.
std::filesystem::path shippedScenesFolder();

// A fresh engine with every type declared and the shipped scenes registered.
std::unique_ptr<Engine> makeGameEngine(EngineSettings settings);

}  // namespace esc
