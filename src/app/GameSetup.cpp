#include "app/GameSetup.h"

#include "app/GameFiles.h"
#include "app/GameSettings.h"
#include "game/GameTypes.h"
#include "hud/HudTypes.h"
#include "level/LevelTypes.h"
#include "platform/PlatformTypes.h"
#include "services/ServicesTypes.h"

#include <algorithm>
#include <cstdlib>

namespace esc {

void registerAllTypes() {
  // Each time: Statics::resetAll between scenario files forgets the names, and registering a
  // known type again changes nothing.
  registerPlatformTypes();
  registerLevelTypes();
  registerGameTypes();
  registerHudTypes();
  registerServicesTypes();
}

std::filesystem::path shippedScenesFolder() { return gameFiles().scenes; }

std::filesystem::path shippedAssetsFolder() { return gameFiles().assets; }

namespace {

// The clips the game has sounds for, so that a scene naming another can be warned about.
std::vector<std::string> shippedClipNames() {
  std::vector<std::string> names;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(shippedAssetsFolder() / "audio", ignored)) {
    if (entry.path().extension() == ".wav") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

std::unique_ptr<Host> makeGameHost(HostSettings settings) {
  registerAllTypes();
  auto host = std::make_unique<Host>(std::move(settings));
  Engine& engine = host->engine();
  engine.assets().setKnownClips(shippedClipNames());
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(shippedScenesFolder(), ignored)) {
    if (entry.path().extension() != ".json") continue;
    if (Result<SceneFile*> added = engine.sceneFiles().add(entry.path()); !added) engine.log().error(added.error());
  }
  applyGameSettings(*host, loadGameSettings(shippedSettingsFile(), engine.log()));
  return host;
}

}  // namespace esc
