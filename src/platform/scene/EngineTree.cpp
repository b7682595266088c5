/*
 * Creates objects and keeps them linked, placed and findable. objects_ owns them all, while
 * children_ and a scene's roots_ hold plain pointers: an object with a parent is in that parent's
 * list, a placed one without a parent is in its scene's. New objects start with a null scene,
 * which makes them count as templates, until place or addToActiveScene gives them a scene and
 * activates them. Root objects live either in the active scene or in survivors_, and scene_ tells
 * which list to use.
 */
#include "platform/scene/Engine.h"

#include "platform/reflect/TypeInfo.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TreeWalk.h"

#include <algorithm>

namespace esc {

// worldIndex_ is the size before the push, which is the object's own index; removeFromWorld
// depends on it. The returned reference survives growth of the vector, since only the owning
// pointers move.
GameObject& Engine::newObject(std::string&& name, Scene* scene, std::size_t components) {
  auto object = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name), scene, components));
  object->worldIndex_ = objects_.size();
  objects_.push_back(std::move(object));
  return *objects_.back();
}

GameObject& Engine::createObject(std::string name, Transform* parent) {
  GameObject& object = newObject(std::move(name), nullptr);
  place(object, parent, parent ? parent->gameObject().scene() : activeScene_.get());
  return object;
}

// The component is fully linked and in the list before awake runs, so the hook can reach its
// object. On an inactive object no hook runs here; activate wakes the component later.
Component& Engine::addComponent(GameObject& object, const TypeInfo& type) {
  std::unique_ptr<Component> component = type.create();
  component->gameObject_ = &object;
  component->type_ = &type;
  Component& added = *component;
  object.components_.push_back(std::move(component));
  if (object.activeInHierarchy_) {
    added.awoken_ = true;
    added.awake();
    if (added.enabled_ && object.activeInHierarchy_ && !added.live_) enableComponent(added);
  }
  return added;
}

// Puts a detached object under `parent` (or as the last root of `scene`) and enables it.
void Engine::place(GameObject& object, Transform* parent, Scene* scene) {
  if (!scene) scene = activeScene_.get();
  if (parent) {
    object.transform_->parent_ = parent;
    object.transform_->markMoved();
    parent->children_.push_back(object.transform_);
  } else {
    scene->roots_.push_back(&object);
  }
  // Must come before activate, which turns away objects whose scene is still null. The whole tree
  // is set, so cloned children can activate too.
  setScene(object, scene);
  if (!parent || parent->gameObject().activeInHierarchy_) activate(object);
}

void Engine::setScene(GameObject& object, Scene* scene) {
  auto stack = objectLists_.borrow();
  walkTree(object, *stack, [&](GameObject& o) {
    o.scene_ = scene;
    return true;
  });
}

GameObject& Engine::createDetached(std::string name) { return newObject(std::move(name), nullptr); }

// Links both sides but sets no scene and runs no hooks, as suits a tree still being built; the
// later placing of its root does both.
void Engine::attachDetached(Transform& child, Transform& parent) {
  child.parent_ = &parent;
  child.markMoved();
  parent.children_.push_back(&child);
}

void Engine::addToActiveScene(const std::vector<GameObject*>& roots) {
  // All roots join the scene before the first one activates, so an awake hook can find a root that
  // comes later in the list.
  for (GameObject* root : roots) {
    activeScene_->roots_.push_back(root);
    setScene(*root, activeScene_.get());
  }
  for (GameObject* root : roots) {
    if (Object::resolve(root->id()) && root->activeSelf_ && !root->activeInHierarchy_) activate(*root);
  }
}

void Engine::dontDestroyOnLoad(GameObject& object) {
  // A child cannot change scenes alone, so the whole tree it belongs to is kept.
  GameObject& root = object.transform().root().gameObject();
  if (root.scene_ == &survivors_ || root.isTemplate()) return;
  // Done while scene_ still names the old scene, because rootsOf picks the list by it.
  std::erase(rootsOf(root), &root);
  survivors_.roots_.push_back(&root);
  setScene(root, &survivors_);
}

GameObject* Engine::find(std::string_view path) const {
  // The active scene comes first, so its object wins when both hold the same path.
  for (const Scene* scene : loadedScenes()) {
    if (GameObject* found = Scene::findByPath(scene->roots_, path)) return found;
  }
  return nullptr;
}

std::array<const Scene*, 2> Engine::loadedScenes() const { return {activeScene_.get(), &survivors_}; }

std::vector<GameObject*>& Engine::rootsOf(const GameObject& object) {
  return object.scene_ == &survivors_ ? survivors_.roots_ : activeScene_->roots_;
}

const std::vector<GameObject*>& Engine::rootsOf(const GameObject& object) const {
  return object.scene_ == &survivors_ ? survivors_.roots_ : activeScene_->roots_;
}

// Moves an object to another parent, or to the roots when parent is null. The links and the scene
// are settled first and the placement next; hooks run last, and only if the move changes whether
// the object is active.
void Engine::reparent(Transform& transform, Transform* parent, bool keepWorldPlacement) {
  GameObject& object = transform.gameObject();
  if (parent == transform.parent_) return;
  // A cycle would leave the tree unreachable from any root and make walks up the parents endless.
  if (parent && parent->isChildOf(transform)) {
    log_.error("cannot parent \"" + object.path() + "\" under its own child \"" + parent->gameObject().path() + "\"");
    return;
  }
  if (object.isTemplate()) return;
  // Read before the links change, since world values depend on the old parent chain.
  const glm::vec3 position = transform.position();
  const glm::quat rotation = transform.rotation();
  const glm::vec3 scale = transform.lossyScale();
  const bool wasActive = object.activeInHierarchy_;

  if (transform.parent_) {
    std::erase(transform.parent_->children_, &transform);
  } else {
    std::erase(rootsOf(object), &object);
  }
  transform.parent_ = parent;
  transform.markMoved();
  // With no parent the object stays in the scene it was in, survivors_ included.
  Scene* scene = parent ? parent->gameObject().scene_ : object.scene_;
  if (parent) {
    parent->children_.push_back(&transform);
  } else {
    (scene == &survivors_ ? survivors_.roots_ : activeScene_->roots_).push_back(&object);
  }
  if (scene != object.scene_) setScene(object, scene);

  if (keepWorldPlacement) {
    transform.setPosition(position);
    transform.setRotation(rotation);
    const glm::vec3 parentScale = parent ? parent->lossyScale() : glm::vec3(1);
    // Local scale is world scale divided by the parent's, axis by axis: 6 under a parent of 2
    // gives 3. An axis where the parent is 0 cannot be divided, so the world value is taken as it
    // is.
    transform.localScale_ = glm::vec3(parentScale.x != 0 ? scale.x / parentScale.x : scale.x,
                                      parentScale.y != 0 ? scale.y / parentScale.y : scale.y,
                                      parentScale.z != 0 ? scale.z / parentScale.z : scale.z);
    transform.markMoved();
  }
  // An active object moved under an inactive parent is deactivated here, and one moved out of it
  // wakes if its own flag is set.
  const bool nowActive = object.activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
  if (nowActive && !wasActive) activate(object);
  if (!nowActive && wasActive) deactivate(object);
}

std::size_t Engine::siblingIndex(const Transform& transform) const {
  const GameObject& object = transform.gameObject();
  if (transform.parent_) {
    const auto& siblings = transform.parent_->children_;
    return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), &transform) - siblings.begin());
  }
  if (object.isTemplate()) return 0;
  const auto& roots = rootsOf(object);
  return static_cast<std::size_t>(std::find(roots.begin(), roots.end(), &object) - roots.begin());
}

void Engine::setSiblingIndex(Transform& transform, std::size_t index) {
  auto move = [index](auto& list, auto* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    list.erase(it);
    // The index counts positions after the item is taken out: moving A to 1 in A, B, C gives B, A,
    // C. Too large an index puts it last.
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(index, list.size())), item);
  };
  if (transform.parent_) {
    move(transform.parent_->children_, &transform);
  } else if (!transform.gameObject().isTemplate()) {
    move(rootsOf(transform.gameObject()), &transform.gameObject());
  }
}

}  // namespace esc
