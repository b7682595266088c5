// A scene file: registered, checked, then loaded and run for one frame as a scenario would.
#include "app/GameSetup.h"
#include "platform/core/Statics.h"
#include "platform/host/Host.h"
#include "platform/scene/SceneLoader.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace esc;
  static const bool registered = (registerAllTypes(), true);
  (void)registered;
  Statics::resetAll();
  Host host;
  Engine& engine = host.engine();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Result<SceneFile*> file = engine.sceneFiles().addText("fuzz.json", text);
  if (!file || !checkScene(engine, **file)) return 0;
  engine.loadScene((*file)->name);
  if (engine.applyPendingLoad()) host.runFrame(1.0 / 60);
  return 0;
}
