/*
 * Finds an object by picking a root with the path's first step and handing the rest to that root's
 * transform.
 */
#include "platform/scene/Scene.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/ObjectPath.h"
#include "platform/scene/Transform.h"

namespace esc {

GameObject* Scene::findByPath(const std::vector<GameObject*>& roots, std::string_view path) {
  const std::size_t slash = path.find('/');
  // Without a slash `slash` is npos, and substr then takes the whole path as the root's name.
  const std::string_view first = path.substr(0, slash);
  GameObject* root = pickPathStep(roots, first, [](const GameObject& o) { return o.name(); });
  if (!root || slash == std::string_view::npos) return root;
  Transform* found = root->transform().find(path.substr(slash + 1));
  return found ? &found->gameObject() : nullptr;
}

}  // namespace esc
