/*
 * Changes the active scene in two steps: loadScene only notes a registered file's name, and
 * applyRequestedLoad later builds that scene and swaps it in. A second request made before then
 * replaces the first.
 */
#include "platform/scene/Engine.h"

#include "platform/scene/SceneLoader.h"

namespace esc {

void Engine::applyRequestedLoad() {
  if (!pendingLoad_) return;
  if (Status loaded = applyPendingLoad(); !loaded) log_.error(loaded.error());
}

bool Engine::loadScene(std::string_view name) {
  SceneFile* file = sceneFiles_.find(name);
  if (!file) {
    log_.error("Scene '" + std::string(name) + "' couldn't be loaded: it is not registered");
    return false;
  }
  pendingLoad_ = file->name;
  return true;
}

bool Engine::loadScene(int buildIndex) {
  SceneFile* file = sceneFiles_.find(buildIndex);
  if (!file) {
    log_.error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded: it is not registered");
    return false;
  }
  pendingLoad_ = file->name;
  return true;
}

Status Engine::applyPendingLoad() {
  if (!pendingLoad_) return {};
  // By name, looked up now: the file may have been replaced since the load was asked for.
  SceneFile* file = sceneFiles_.find(*pendingLoad_);
  // Cleared first, so a failed load is not tried again and a request made by a hook below is kept.
  pendingLoad_.reset();
  if (!file) return Error{"the scene to load is no longer registered"};
  // Built before anything is destroyed: if this fails, the old scene stays.
  Result<std::vector<GameObject*>> built = buildScene(*this, *file);
  if (!built) return built.status();
  std::vector<GameObject*>& roots = *built;
  destroyQueued();
  // A copy, since hooks may add or remove roots while destroyNow walks it.
  std::vector<GameObject*> old = activeScene_->roots_;
  destroyNow(old);
  compactLists();
  activeScene_ = std::make_unique<Scene>(file->name, file->buildIndex);
  addToActiveScene(roots);
  return {};
}

}  // namespace esc
