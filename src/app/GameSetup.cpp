#include "app/GameSetup.h"

#include "app/GameFiles.h"
#include "app/GameSettings.h"
#include "game/GameTypes.h"
#include "hud/HudTypes.h"
#include "level/LevelTypes.h"
#include "platform/PlatformTypes.h"
#include "services/ServicesTypes.h"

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

std::unique_ptr<Host> makeGameHost(HostSettings settings) {
  registerAllTypes();
  auto host = std::make_unique<Host>(std::move(settings));
  Engine& engine = host->engine();
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(shippedScenesFolder(), ignored)) {
    if (entry.path().extension() != ".json") continue;
    if (Result<SceneFile*> added = engine.sceneFiles().add(entry.path()); !added) engine.log().error(added.error());
  }
  applyGameSettings(*host, loadGameSettings(shippedSettingsFile(), engine.log()));
  return host;
}

}  // namespace esc
