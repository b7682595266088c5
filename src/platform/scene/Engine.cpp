#include "platform/scene/Engine.h"

#include "platform/reflect/Declaration.h"
#include "platform/scene/EngineContext.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TreeWalk.h"

#include <algorithm>

namespace esc {

namespace {

// Every object of the hierarchy under `root`, parents before children.
void collectTree(GameObject& root, std::vector<GameObject*>& out) {
  walkTree(root, [&](GameObject& object) {
    out.push_back(&object);
    return true;
  });
}

// Calls `fn` for each component the object has now; hooks may add components, which wait for
// the next walk, and nothing removes one, so walking by index up to the count taken is safe.
// `fn` returns false to stop.
template <class Fn>
void forEachComponent(const GameObject& object, Fn fn) {
  const auto& components = object.components();
  const std::size_t count = components.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (!fn(*components[i])) return;
  }
}

}  // namespace

Engine::Engine() : activeScene_(std::make_unique<Scene>("", -1)) {}

Engine::~Engine() { clear(); }

void Engine::clear() {
  // Routine frames may hold pointers into components: end them first. No hooks run.
  scheduler_.clear();
  objects_.clear();
  activeScene_->roots_.clear();
  survivors_.roots_.clear();
  pendingStarts_.clear();
  fixedUpdaters_.clear();
  updaters_.clear();
  lateUpdaters_.clear();
  layouts_.clear();
  listsHaveHoles_ = false;
  destroyQueue_.clear();
  delayed_.clear();
  pendingLoad_.reset();
}

void Engine::addPhaseHandler(FramePhase phase, std::function<void()> handler) {
  phaseHandlers_[static_cast<std::size_t>(phase)].push_back(std::move(handler));
}

// ---------------------------------------------------------------- frame

void Engine::runFrame(double realDelta) {
  for (std::size_t i = 0; i < framePhaseCount; ++i) runPhase(static_cast<FramePhase>(i), realDelta);
}

void Engine::runPhase(FramePhase phase, double realDelta) {
  switch (phase) {
    case FramePhase::Clock: advanceClock(realDelta); break;
    case FramePhase::Services: break;
    case FramePhase::Start: runStarts(); break;
    case FramePhase::FixedStep: runFixedSteps(); return;  // its handlers run inside each step
    case FramePhase::Update: runList(updaters_, &Component::update); break;
    case FramePhase::Timed:
      runDelayed();
      scheduler_.resumeTimed();
      break;
    case FramePhase::LateUpdate: runList(lateUpdaters_, &Component::lateUpdate); break;
    case FramePhase::Layout: runLayout(); break;
    case FramePhase::EndOfFrame: scheduler_.resumeEndOfFrame(); break;
    case FramePhase::Destroy:
      destroyQueued();
      compactLists();
      break;
    case FramePhase::Present: break;
    case FramePhase::SceneLoad: applyRequestedLoad(); break;
  }
  for (const auto& handler : phaseHandlers_[static_cast<std::size_t>(phase)]) handler();
}

void Engine::advanceClock(double realDelta) {
  const FrameAdvance advance = clock_.advance(realDelta, time_.timeScale());
  time_.frameCount_ += 1;
  time_.unscaledDeltaTime_ = static_cast<float>(advance.unscaledDelta);
  time_.deltaTime_ = static_cast<float>(advance.scaledDelta);
  time_.unscaledTime_ += advance.unscaledDelta;
  time_.time_ += advance.scaledDelta;
  fixedStepsOwed_ = advance.fixedSteps;
  scheduler_.beginFrame(time_.frameCount_);
  input_.beginFrame(time_.unscaledDeltaTime_);
}

void Engine::runFixedSteps() {
  const auto& handlers = phaseHandlers_[static_cast<std::size_t>(FramePhase::FixedStep)];
  for (int step = 0; step < fixedStepsOwed_; ++step) {
    time_.inFixedStep_ = true;
    runList(fixedUpdaters_, &Component::fixedUpdate);
    physics_.step(Time::fixedDeltaTime);
    for (const auto& handler : handlers) handler();
    time_.inFixedStep_ = false;
  }
}

void Engine::applyRequestedLoad() {
  if (!pendingLoad_) return;
  if (const std::string error = applyPendingLoad(); !error.empty()) log_.error(error);
}

void Engine::runStarts() {
  std::vector<ObjectId> starting;
  starting.swap(pendingStarts_);
  for (ObjectId id : starting) {
    auto* component = static_cast<Component*>(Object::resolve(id));
    if (!component || component->started_ || !component->live_) continue;
    component->started_ = true;
    component->startPending_ = false;
    component->start();
    if (component->live_) addToLists(*component);
  }
}

void Engine::runList(List& list, void (Component::*hook)()) {
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (Component* component = list[i]) (component->*hook)();
  }
}

// Sizes from content first, then arrangement; deeper objects before their parents, so that a
// layout group arranges children whose sizes are already known.
void Engine::runLayout() {
  if (layouts_.empty()) return;
  auto& order = layoutOrder_;
  order.clear();
  for (Component* component : layouts_) {
    if (!component) continue;
    int depth = 0;
    for (const Transform* t = component->transform().parent(); t; t = t->parent()) ++depth;
    order.emplace_back(-depth, component);
  }
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // A hook may disable a component that is still to come: it leaves the list and gets no more.
  for (auto& [depth, component] : order) {
    if (component->layoutSlot_ >= 0) component->layoutContent();
  }
  for (auto& [depth, component] : order) {
    if (component->layoutSlot_ >= 0) component->layoutArrange();
  }
}

void Engine::runDelayed() {
  const std::size_t count = delayed_.size();
  bool ranAny = false;
  for (std::size_t i = 0; i < count; ++i) {
    Delayed& entry = delayed_[i];
    if (!entry.target.isSet() || entry.frame >= time_.frameCount_ || time_.time_ + 1e-6 < entry.wakeAt) continue;
    const ObjectId target = std::exchange(entry.target, {});
    const std::string operation = std::move(entry.operation);
    ranAny = true;
    Object* object = Object::resolve(target);
    if (!object) continue;
    if (operation.empty()) {
      destroy(*static_cast<GameObject*>(object));
      continue;
    }
    auto* component = static_cast<Component*>(object);
    std::string error;
    if (const OpInfo* op = component->type().chooseOp(operation, {}, error)) {
      EngineContext context(*this);
      op->invoke(component, {}, context);
    } else {
      log_.error(error);
    }
  }
  if (ranAny) std::erase_if(delayed_, [](const Delayed& d) { return !d.target.isSet(); });
}

// ---------------------------------------------------------------- objects

GameObject& Engine::newObject(std::string name, Scene* scene) {
  auto object = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name), scene));
  object->worldIndex_ = objects_.size();
  objects_.push_back(std::move(object));
  return *objects_.back();
}

GameObject& Engine::createObject(std::string name, Transform* parent) {
  GameObject& object = newObject(std::move(name), nullptr);
  place(object, parent, parent ? parent->gameObject().scene() : activeScene_.get());
  return object;
}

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

// Parents before children, with a stack of its own: a hierarchy grown at run time may be deeper
// than the thread's stack.
GameObject* Engine::cloneTree(const GameObject& root, CloneMap& map,
                              std::vector<std::pair<const Component*, Component*>>& pairs) {
  struct Pending {
    const GameObject* original;
    Transform* parentCopy;
  };
  GameObject* rootCopy = nullptr;
  std::vector<Pending> pending{{&root, nullptr}};
  while (!pending.empty()) {
    const auto [original, parentCopy] = pending.back();
    pending.pop_back();
    GameObject& copy = newObject(original->name_, nullptr);
    copy.tag_ = original->tag_;
    copy.layer_ = original->layer_;
    copy.activeSelf_ = original->activeSelf_;
    map.add(*original, copy);
    const Transform& from = original->transform();
    Transform& to = copy.transform();
    to.localPosition_ = from.localPosition_;
    to.localRotation_ = from.localRotation_;
    to.localScale_ = from.localScale_;
    map.add(from, to);
    copy.components_.reserve(original->components_.size());
    to.children_.reserve(from.children_.size());
    for (const auto& component : original->components_) {
      if (component.get() == original->transform_) continue;
      std::unique_ptr<Component> made = component->type().create();
      made->gameObject_ = &copy;
      made->type_ = &component->type();
      made->enabled_ = component->enabled_;
      map.add(*component, *made);
      pairs.emplace_back(component.get(), made.get());
      copy.components_.push_back(std::move(made));
    }
    if (parentCopy) {
      attachDetached(to, *parentCopy);
    } else {
      rootCopy = &copy;
    }
    for (auto child = from.children_.rbegin(); child != from.children_.rend(); ++child) {
      pending.push_back({&(*child)->gameObject(), &to});
    }
  }
  return rootCopy;
}

GameObject* Engine::copyOf(const GameObject& original) {
  CloneMap map;
  std::vector<std::pair<const Component*, Component*>> pairs;
  GameObject* copy = cloneTree(original, map, pairs);
  for (auto [from, to] : pairs) {
    for (const FieldInfo& field : from->type().fields) {
      if (field.copied && field.copy) field.copy(*from, *to, map);
    }
  }
  return copy;
}

GameObject* Engine::instantiate(const GameObject& original, Transform* parent) {
  GameObject* copy = copyOf(original);
  if (!parent && !original.isTemplate()) {
    // A copy of a live object made without a parent stands where the original stands.
    const Transform& from = original.transform();
    Transform& to = copy->transform();
    to.localPosition_ = from.position();
    to.localRotation_ = from.rotation();
    to.localScale_ = from.lossyScale();
  }
  place(*copy, parent, parent ? parent->gameObject().scene() : activeScene_.get());
  return copy;
}

GameObject* Engine::instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                                Transform* parent) {
  GameObject* copy = copyOf(original);
  Transform& t = copy->transform();
  // Place it in the hierarchy first so that the world placement is taken relative to the parent.
  if (parent) {
    t.parent_ = parent;
    t.setPosition(position);
    t.setRotation(rotation);
    t.parent_ = nullptr;
  } else {
    t.localPosition_ = position;
    t.localRotation_ = glm::normalize(rotation);
  }
  place(*copy, parent, parent ? parent->gameObject().scene() : activeScene_.get());
  return copy;
}

// Puts a detached object under `parent` (or as the last root of `scene`) and enables it.
void Engine::place(GameObject& object, Transform* parent, Scene* scene) {
  if (!scene) scene = activeScene_.get();
  if (parent) {
    object.transform_->parent_ = parent;
    parent->children_.push_back(object.transform_);
  } else {
    scene->roots_.push_back(&object);
  }
  setScene(object, scene);
  if (!parent || parent->gameObject().activeInHierarchy_) activate(object);
}

void Engine::setScene(GameObject& object, Scene* scene) {
  walkTree(object, [&](GameObject& o) {
    o.scene_ = scene;
    return true;
  });
}

GameObject& Engine::createDetached(std::string name) { return newObject(std::move(name), nullptr); }

void Engine::attachDetached(Transform& child, Transform& parent) {
  child.parent_ = &parent;
  parent.children_.push_back(&child);
}

void Engine::destroyDetached(GameObject& root) {
  std::vector<GameObject*> tree;
  collectTree(root, tree);
  for (GameObject* object : tree) {
    for (const auto& c : object->components_) scheduler_.stopAllOwnedBy(*c);
  }
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
    GameObject* object = *it;
    const std::size_t index = object->worldIndex_;
    objects_[index] = std::move(objects_.back());
    objects_[index]->worldIndex_ = index;
    objects_.pop_back();
  }
}

void Engine::addToActiveScene(const std::vector<GameObject*>& roots) {
  for (GameObject* root : roots) {
    activeScene_->roots_.push_back(root);
    setScene(*root, activeScene_.get());
  }
  for (GameObject* root : roots) {
    if (Object::resolve(root->id()) && root->activeSelf_ && !root->activeInHierarchy_) activate(*root);
  }
}

void Engine::destroy(GameObject& object, float delay) {
  if (object.isTemplate()) return;
  if (delay > 0) {
    delayed_.push_back({object.id(), time_.time_ + delay, time_.frameCount_, {}});
    return;
  }
  if (object.destroyPending_) return;
  object.destroyPending_ = true;
  destroyQueue_.push_back(object.id());
}

void Engine::dontDestroyOnLoad(GameObject& object) {
  GameObject& root = object.transform().root().gameObject();
  if (root.scene_ == &survivors_ || root.isTemplate()) return;
  std::erase(rootsOf(root), &root);
  survivors_.roots_.push_back(&root);
  setScene(root, &survivors_);
}

GameObject* Engine::find(std::string_view path) const {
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

// ---------------------------------------------------------------- hierarchy

void Engine::reparent(Transform& transform, Transform* parent, bool keepWorldPlacement) {
  GameObject& object = transform.gameObject();
  if (parent == transform.parent_) return;
  if (parent && parent->isChildOf(transform)) {
    log_.error("cannot parent \"" + object.path() + "\" under its own child \"" + parent->gameObject().path() + "\"");
    return;
  }
  if (object.isTemplate()) return;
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
    transform.localScale_ = glm::vec3(parentScale.x != 0 ? scale.x / parentScale.x : scale.x,
                                      parentScale.y != 0 ? scale.y / parentScale.y : scale.y,
                                      parentScale.z != 0 ? scale.z / parentScale.z : scale.z);
  }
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
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(index, list.size())), item);
  };
  if (transform.parent_) {
    move(transform.parent_->children_, &transform);
  } else if (!transform.gameObject().isTemplate()) {
    move(rootsOf(transform.gameObject()), &transform.gameObject());
  }
}

// ---------------------------------------------------------------- lifecycle

void Engine::activeSelfChanged(GameObject& object) {
  if (object.isTemplate()) return;
  const Transform* parent = object.transform_->parent_;
  const bool parentActive = !parent || parent->gameObject().activeInHierarchy_;
  if (!parentActive) return;
  if (object.activeSelf_ && !object.activeInHierarchy_) activate(object);
  if (!object.activeSelf_ && object.activeInHierarchy_) deactivate(object);
}

// Parents first: each object's components wake, then enable, then its children follow, each
// child's whole tree before the next child. Every step re-checks the object, since a hook may
// deactivate or reparent what comes next. A stack of its own, not recursion: hierarchies may be
// deeper than the thread's stack.
void Engine::activate(GameObject& root) {
  auto activateOne = [&](GameObject& object) {
    if (object.activeInHierarchy_ || !object.activeSelf_ || object.isTemplate()) return false;
    const Transform* parent = object.transform_->parent_;
    if (parent && !parent->gameObject().activeInHierarchy_) return false;
    object.activeInHierarchy_ = true;
    forEachComponent(object, [&](Component& component) {
      if (!object.activeInHierarchy_) return false;
      if (!component.awoken_) {
        component.awoken_ = true;
        component.awake();
      }
      return true;
    });
    forEachComponent(object, [&](Component& component) {
      if (!object.activeInHierarchy_) return false;
      if (component.enabled_ && !component.live_) enableComponent(component);
      return true;
    });
    return object.activeInHierarchy_;
  };
  struct Pending {
    GameObject* object;
    const Transform* parent;  // whose child it was when it was put here
  };
  std::vector<Pending> pending{{&root, nullptr}};
  while (!pending.empty()) {
    const auto [object, parent] = pending.back();
    pending.pop_back();
    if (parent && (!parent->gameObject().activeInHierarchy_ || object->transform_->parent_ != parent)) continue;
    if (!activateOne(*object)) continue;
    const std::vector<Transform*>& children = object->transform_->children_;
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
      pending.push_back({&(*child)->gameObject(), object->transform_});
    }
  }
}

// Children first: the whole tree is marked inactive, then each object's components disable and
// lose their routines, from the deepest objects up.
void Engine::deactivate(GameObject& object) {
  std::vector<GameObject*> tree;
  walkTree(object, [&](GameObject& o) {
    if (!o.activeInHierarchy_) return false;
    tree.push_back(&o);
    return true;
  });
  for (GameObject* o : tree) o->activeInHierarchy_ = false;
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
    forEachComponent(**it, [&](Component& component) {
      if (component.live_) disableComponent(component);
      scheduler_.stopAllOwnedBy(component);
      return true;
    });
  }
}

void Engine::componentEnabledChanged(Component& component) {
  GameObject& object = *component.gameObject_;
  if (!object.activeInHierarchy_) return;
  if (component.enabled_ && !component.live_) enableComponent(component);
  if (!component.enabled_ && component.live_) disableComponent(component);
}

void Engine::enableComponent(Component& component) {
  component.live_ = true;
  component.onEnable();
  if (!component.live_) return;
  if (component.started_) {
    addToLists(component);
  } else if (!component.startPending_) {
    // Layout does not wait for start: a label shown mid-frame is laid out in that frame.
    if (component.type_->hasLayout && component.layoutSlot_ < 0) addTo(layouts_, component, component.layoutSlot_);
    component.startPending_ = true;
    pendingStarts_.push_back(component.id());
  }
}

void Engine::disableComponent(Component& component) {
  component.live_ = false;
  component.startPending_ = false;
  removeFromLists(component);
  component.onDisable();
}

void Engine::addToLists(Component& component) {
  const TypeInfo& type = *component.type_;
  if (type.hasFixedUpdate && component.fixedSlot_ < 0) addTo(fixedUpdaters_, component, component.fixedSlot_);
  if (type.hasUpdate && component.updateSlot_ < 0) addTo(updaters_, component, component.updateSlot_);
  if (type.hasLateUpdate && component.lateSlot_ < 0) addTo(lateUpdaters_, component, component.lateSlot_);
  if (type.hasLayout && component.layoutSlot_ < 0) addTo(layouts_, component, component.layoutSlot_);
}

void Engine::removeFromLists(Component& component) {
  removeFrom(fixedUpdaters_, component.fixedSlot_);
  removeFrom(updaters_, component.updateSlot_);
  removeFrom(lateUpdaters_, component.lateSlot_);
  removeFrom(layouts_, component.layoutSlot_);
}

void Engine::addTo(List& list, Component& component, int& slot) {
  slot = static_cast<int>(list.size());
  list.push_back(&component);
}

void Engine::removeFrom(List& list, int& slot) {
  if (slot < 0) return;
  list[static_cast<std::size_t>(slot)] = nullptr;
  slot = -1;
  listsHaveHoles_ = true;
}

void Engine::compactLists() {
  if (!listsHaveHoles_) return;
  auto compact = [](List& list, int Component::*slot) {
    std::erase(list, nullptr);
    for (std::size_t i = 0; i < list.size(); ++i) list[i]->*slot = static_cast<int>(i);
  };
  compact(fixedUpdaters_, &Component::fixedSlot_);
  compact(updaters_, &Component::updateSlot_);
  compact(lateUpdaters_, &Component::lateSlot_);
  compact(layouts_, &Component::layoutSlot_);
  listsHaveHoles_ = false;
}

RoutineHandle Engine::startRoutine(Component& owner, Routine routine) {
  if (!owner.gameObject_->activeInHierarchy_) {
    log_.error("\"" + owner.gameObject_->path() + "\": a routine cannot start while its object is inactive");
    return {};
  }
  return scheduler_.start(std::move(routine), &owner);
}

void Engine::invoke(Component& component, std::string_view operation, float delay) {
  std::string error;
  if (!component.type().chooseOp(operation, {}, error)) {
    log_.error(error);
    return;
  }
  delayed_.push_back({component.id(), time_.time_ + std::max(delay, 0.0f), time_.frameCount_, std::string(operation)});
}

// ---------------------------------------------------------------- destruction

void Engine::destroyQueued() {
  // Hooks may destroy more objects: go on until nothing is left.
  while (!destroyQueue_.empty()) {
    std::vector<ObjectId> queue;
    queue.swap(destroyQueue_);
    std::vector<GameObject*> roots;
    roots.reserve(queue.size());
    for (ObjectId id : queue) {
      if (auto* object = static_cast<GameObject*>(Object::resolve(id))) roots.push_back(object);
    }
    destroyNow(roots);
  }
}

// Linear in the number of objects: hierarchy lists are cleaned once per parent, not per object.
void Engine::destroyNow(const std::vector<GameObject*>& roots) {
  std::vector<GameObject*> doomed;
  auto collect = [&](GameObject& o) {
    if (o.doomed_) return false;  // already taken with an ancestor or an earlier root
    o.doomed_ = true;
    doomed.push_back(&o);
    return true;
  };
  for (GameObject* root : roots) {
    if (root->doomed_) continue;
    if (root->activeInHierarchy_) deactivate(*root);
    const std::size_t first = doomed.size();
    walkTree(*root, collect);
    for (std::size_t i = doomed.size(); i-- > first;) {  // children before parents
      forEachComponent(*doomed[i], [&](Component& component) {
        scheduler_.stopAllOwnedBy(component);
        if (component.awoken_ && !component.destroyed_) {
          component.destroyed_ = true;
          component.onDestroy();
        }
        return true;
      });
    }
  }
  std::vector<Transform*> parents;
  for (GameObject* object : doomed) {
    if (Transform* parent = object->transform_->parent_; parent && !parent->gameObject().doomed_) parents.push_back(parent);
  }
  std::sort(parents.begin(), parents.end());
  parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
  for (Transform* parent : parents) {
    std::erase_if(parent->children_, [](Transform* t) { return t->gameObject().doomed_; });
  }
  auto gone = [](GameObject* o) { return o->doomed_; };
  std::erase_if(activeScene_->roots_, gone);
  std::erase_if(survivors_.roots_, gone);
  for (GameObject* object : doomed) {
    const std::size_t index = object->worldIndex_;
    objects_[index] = std::move(objects_.back());
    objects_[index]->worldIndex_ = index;
    objects_.pop_back();
  }
}

// ---------------------------------------------------------------- scenes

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

std::string Engine::applyPendingLoad() {
  if (!pendingLoad_) return {};
  // By name, looked up now: the file may have been replaced since the load was asked for.
  SceneFile* file = sceneFiles_.find(*pendingLoad_);
  pendingLoad_.reset();
  if (!file) return "the scene to load is no longer registered";
  std::vector<GameObject*> roots;
  if (std::string error = buildScene(*this, *file, roots); !error.empty()) return error;
  destroyQueued();
  std::vector<GameObject*> old = activeScene_->roots_;
  destroyNow(old);
  compactLists();
  activeScene_ = std::make_unique<Scene>(file->name, file->buildIndex);
  addToActiveScene(roots);
  return {};
}

}  // namespace esc
