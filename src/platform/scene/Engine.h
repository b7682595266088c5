#pragma once

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/reflect/ResolveContext.h"
#include "platform/routine/Scheduler.h"
#include "platform/scene/FramePhase.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneFiles.h"
#include "platform/scene/ScratchPool.h"
#include "platform/scene/ServiceRegistry.h"
#include "platform/time/FrameClock.h"
#include "platform/time/Time.h"

#include <array>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace esc {

class Component;
class Transform;
struct TypeInfo;

// The engine: it owns every scene object and runs the frame. The services (stores, web, ads,
// ...) belong to a host, which installs them here and runs them at their phase.
//
// One frame runs the phases of FramePhase (FramePhase.h), in that order.
// Objects created during a frame are created and enabled at once, and start on the next frame.
// Lists are never changed while they are walked: additions wait for the next walk, removals
// leave a hole that is closed at the end of the frame.
class Engine {
public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Runs one frame that lasted `realDelta` seconds of real time.
  void runFrame(double realDelta);
  // Work of a host that runs at `phase` of every frame, after the engine's own.
  void addPhaseHandler(FramePhase phase, std::function<void()> handler);
  // Ends every routine and removes every object without running hooks, then forgets every
  // service and phase handler, as the engine's end does; a host calls it before its services
  // go, since objects may hold on to them.
  void clear();

  // ---- objects
  // A new empty object, active, as the last child of `parent` or the last root of the active scene.
  GameObject& createObject(std::string name, Transform* parent = nullptr);
  // A copy of a template or live object under `parent`, placed as the original is relative to
  // its own parent; it is created and enabled at once.
  GameObject* instantiate(const GameObject& original, Transform* parent = nullptr);
  // A copy placed at a world position and rotation, with or without a parent.
  GameObject* instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                          Transform* parent = nullptr);
  template <class T>
  T* instantiate(const T& original, Transform* parent = nullptr);
  // Destroys at the end of the frame, or after `delay` scaled seconds.
  void destroy(GameObject& object, float delay = 0);
  void dontDestroyOnLoad(GameObject& object);

  // Over every loaded scene, objects that survive loads included: "Root/Child" by names,
  // the first match in sibling order at each step.
  GameObject* find(std::string_view path) const;
  // The first component of type T on an object active in the hierarchy, in any loaded scene.
  template <class T>
  T* findObjectOfType() const;
  // Every loaded scene: the active one first, then the objects that survive scene loads.
  std::array<const Scene*, 2> loadedScenes() const;

  // ---- scenes
  SceneFiles& sceneFiles() { return sceneFiles_; }
  // Requests a load at the end of the frame; false, with an error line, when there is no such scene.
  bool loadScene(std::string_view name);
  bool loadScene(int buildIndex);
  // Applies a requested load now, between frames; the error of a file that failed.
  Status applyPendingLoad();
  const Scene& activeScene() const { return *activeScene_; }

  // ---- the engine's parts
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Log& log() { return log_; }
  Random& random() { return random_; }
  Scheduler& scheduler() { return scheduler_; }
  Assets& assets() { return assets_; }
  Input& input() { return input_; }
  Screen& screen() { return screen_; }
  // What the host installed: engine.service<SaveStore>().
  template <class T>
  T& service() const {
    return services_.get<T>();
  }
  ServiceRegistry& services() { return services_; }

  // ---- for scene files: objects built detached from every scene and never enabled
  GameObject& createDetached(std::string name);
  void attachDetached(Transform& child, Transform& parent);
  void destroyDetached(GameObject& root);

private:
  // The scene classes reach the engine through the hooks below; nothing else does.
  friend class GameObject;
  friend class Component;
  friend class Transform;

  struct Delayed {
    ObjectId target;
    double wakeAt;
    std::uint64_t frame;
    std::uint64_t sequence;  // the order asked in, which due ones run in
    std::string operation;   // empty for a delayed destroy
  };
  using List = std::vector<Component*>;
  struct LayoutStep {
    int depth;     // negated: deepest first
    int position;  // in the layout list, which breaks ties
    Component* component;
  };

  // Hooks for the scene classes.
  Component& addComponent(GameObject& object, const TypeInfo& type);
  void activeSelfChanged(GameObject& object);
  void componentEnabledChanged(Component& component);
  void reparent(Transform& transform, Transform* parent, bool keepWorldPlacement);
  std::size_t siblingIndex(const Transform& transform) const;
  void setSiblingIndex(Transform& transform, std::size_t index);
  RoutineHandle startRoutine(Component& owner, Routine routine);
  void invoke(Component& component, std::string_view operation, float delay);
  void schedule(ObjectId target, double delay, std::string operation);

  // The object tree (EngineTree.cpp).
  GameObject& newObject(std::string&& name, Scene* scene, std::size_t components = 1);
  void place(GameObject& object, Transform* parent, Scene* scene);
  void setScene(GameObject& object, Scene* scene);
  // Puts detached roots into the active scene, then enables them.
  void addToActiveScene(const std::vector<GameObject*>& roots);
  std::vector<GameObject*>& rootsOf(const GameObject& object);
  const std::vector<GameObject*>& rootsOf(const GameObject& object) const;

  // Cloning (EngineCloning.cpp).
  GameObject* cloneTree(const GameObject& original);
  GameObject* copyOf(const GameObject& original);

  // The lifecycle (EngineLifecycle.cpp).
  void activate(GameObject& object);
  void deactivate(GameObject& object);
  void enableComponent(Component& component);
  void disableComponent(Component& component);
  void addToLists(Component& component);
  void removeFromLists(Component& component);
  static void addTo(List& list, Component& component, int& slot);
  void removeFrom(List& list, int& slot);
  void compactLists();

  // The frame (Engine.cpp).
  template <FramePhase phase>
  void runPhase(double realDelta);
  void runHandlers(FramePhase phase);
  void advanceClock(double realDelta);
  void runStarts();
  void runFixedSteps();
  void runList(List& list, void (Component::*hook)());
  void runDelayed();
  void runLayout();

  // Destruction (EngineDestruction.cpp).
  void destroyQueued();
  void destroyNow(const std::vector<GameObject*>& roots);
  void removeFromWorld(GameObject& object);

  // Scene loads (EngineSceneLoad.cpp).
  void applyRequestedLoad();

  Time time_;
  FrameClock clock_;
  Log log_;
  Input input_;
  Screen screen_;
  Random random_;
  Assets assets_;
  Scheduler scheduler_{time_, log_};
  SceneFiles sceneFiles_;
  ServiceRegistry services_;
  std::array<std::vector<std::function<void()>>, framePhaseCount> phaseHandlers_;
  int fixedStepsOwed_ = 0;

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::unique_ptr<Scene> activeScene_;
  Scene survivors_{"DontDestroyOnLoad", -1};
  std::optional<std::string> pendingLoad_;  // the name of the scene to load at the end of the frame

  std::vector<ObjectId> pendingStarts_;
  List fixedUpdaters_, updaters_, lateUpdaters_, layouts_;
  std::vector<LayoutStep> layoutOrder_;  // kept to spare an allocation per frame
  bool listsHaveHoles_ = false;
  std::vector<ObjectId> destroyQueue_;
  // Delayed calls and destroys: those asked for in this frame wait in delayedNew_ (none is due
  // before the next frame), the rest in a heap by wake time, so a frame pays for the due ones only.
  // Kept from one use to the next, so that making, enabling and destroying objects stop
  // allocating for their bookkeeping. Copying and the batches are never reentered; walks and
  // the lifecycle are, from hooks, and borrow from the pools.
  CloneMap cloneMap_;
  std::vector<std::pair<const Component*, Component*>> clonePairs_;
  std::vector<std::pair<const GameObject*, Transform*>> clonePending_;
  std::vector<ObjectId> startBatch_, destroyBatch_;
  ScratchPool<GameObject*> objectLists_;
  ScratchPool<std::pair<GameObject*, const Transform*>> activations_;

  std::vector<Delayed> delayedNew_;
  std::vector<Delayed> delayed_;
  std::vector<Delayed> due_;  // kept to spare an allocation per frame
  std::uint64_t delayedSequence_ = 0;
};

template <class T>
T* Engine::instantiate(const T& original, Transform* parent) {
  GameObject* copy = instantiate(original.gameObject(), parent);
  if (!copy) return nullptr;
  // The copy's component at the same place as the original's on its object.
  const auto& from = original.gameObject().components();
  const auto& to = copy->components();
  for (std::size_t i = 0; i < from.size() && i < to.size(); ++i) {
    if (from[i].get() == &original) return static_cast<T*>(to[i].get());
  }
  return copy->getComponent<T>();
}

template <class T>
T* Engine::findObjectOfType() const {
  for (const Scene* scene : loadedScenes()) {
    for (GameObject* root : scene->roots()) {
      if (T* found = root->getComponentInChildren<T>()) return found;
    }
  }
  return nullptr;
}

}  // namespace esc
