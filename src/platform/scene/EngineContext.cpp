/*
 * Answers lookups for reference resolving through the engine's current state.
 */
#include "platform/scene/EngineContext.h"

#include "platform/scene/Engine.h"

namespace esc {

GameObject* EngineContext::findObject(std::string_view path) { return engine_.find(path); }

GameObject* EngineContext::findTemplate(std::string_view name) {
  // An unregistered scene, or a file lacking the name, falls through to the wider search.
  if (const SceneFile* file = engine_.sceneFiles().find(engine_.activeScene().name())) {
    if (auto it = file->templates.find(name); it != file->templates.end()) return it->second;
  }
  return engine_.sceneFiles().findTemplate(name);
}

Assets& EngineContext::assets() { return engine_.assets(); }

}  // namespace esc
