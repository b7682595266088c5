#pragma once

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/routine/Scheduler.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneFiles.h"
#include "platform/services/ServiceMode.h"
#include "platform/time/FrameClock.h"
#include "platform/time/Time.h"

#include "platform/web/UrlOpener.h"

#include <array>
#include <filesystem>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace esc {

class Component;
class Transform;
class DataFolder;
class SaveStore;
class PreferencesStore;
class WebClient;
class AdsService;
class GameServicesClient;
class RemoteConfigService;
class IconCache;
struct TypeInfo;

struct EngineSettings {
  // The persistent data folder (stores, caches); empty: a fresh temporary folder, removed with
  // the engine, made when first needed.
  std::filesystem::path dataFolder;
  // On a real desktop web addresses go to the desktop's opener; otherwise they are only recorded.
  bool desktop = false;
  // Scripted: the services answer as a scenario tells them; Local: the game's own local services.
  ServiceMode services = ServiceMode::Scripted;
  // Headless runs wait each frame for the downloads in flight, so results never depend on speed.
  bool waitForWeb = true;
};

// The engine: it owns every scene object, runs the frame, and hands out the platform services.
//
// One frame, in this order:
//   1. the clock advances (scaled and unscaled frame time; fixed steps owed), then the
//      services take their turn: downloads that ended are handed over, then icons cached off
//      the game thread, then ads (loads due),
//      game services (a sign-in ends) and remote config (start-ups, sign-ins and fetches end)
//   2. start: components enabled before this frame began that have not started yet
//   3. each fixed step owed: fixedUpdate, then the physics step and its trigger hooks
//   4. update
//   5. delayed calls and delayed destroys that are due, then routines waiting for the next
//      frame, for seconds or for another routine
//   6. lateUpdate
//   7. layout: text sizes first, then layout groups
//   8. routines waiting for the end of the frame
//   9. objects destroyed during the frame go: onDisable, then onDestroy, children first
//  10. a requested scene load is applied: the old scene's objects go (except those that
//      survive loads), the new scene's objects are created and enabled
// Objects created during a frame are created and enabled at once, and start on the next frame.
// Lists are never changed while they are walked: additions wait for the next walk, removals
// leave a hole that is closed at the end of the frame.
class Engine {
public:
  explicit Engine(EngineSettings settings = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Runs one frame that lasted `realDelta` seconds of real time.
  void runFrame(double realDelta);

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
  // Applies a requested load now, between frames; returns the error text of a file that failed.
  std::string applyPendingLoad();
  const Scene& activeScene() const { return *activeScene_; }

  // ---- services
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Log& log() { return log_; }
  Random& random() { return random_; }
  Scheduler& scheduler() { return scheduler_; }
  Assets& assets() { return assets_; }
  Input& input() { return input_; }
  Screen& screen() { return screen_; }
  UrlOpener& urls() { return urls_; }
  PhysicsWorld& physics() { return physics_; }
  // Opened on first use, in the persistent data folder.
  DataFolder& dataFolder();
  SaveStore& saves();
  PreferencesStore& prefs();
  WebClient& web() { return *web_; }
  AdsService& ads() { return *ads_; }
  GameServicesClient& gameServices() { return *gameServices_; }
  RemoteConfigService& remoteConfig() { return *remoteConfig_; }
  IconCache& icons() { return *icons_; }

  // ---- hooks for the scene classes
  Component& addComponent(GameObject& object, const TypeInfo& type);
  void activeSelfChanged(GameObject& object);
  void componentEnabledChanged(Component& component);
  void reparent(Transform& transform, Transform* parent, bool keepWorldPlacement);
  std::size_t siblingIndex(const Transform& transform) const;
  void setSiblingIndex(Transform& transform, std::size_t index);
  RoutineHandle startRoutine(Component& owner, Routine routine);
  void invoke(Component& component, std::string_view operation, float delay);

  // ---- for scene files: objects built detached from every scene and never enabled
  GameObject& createDetached(std::string name);
  void attachDetached(Transform& child, Transform& parent);
  void destroyDetached(GameObject& root);
  // Puts detached roots into the active scene, then enables them.
  void addToActiveScene(const std::vector<GameObject*>& roots);

private:
  struct Delayed {
    ObjectId target;
    double wakeAt;
    std::uint64_t frame;
    std::string operation;  // empty for a delayed destroy
  };
  using List = std::vector<Component*>;

  GameObject& newObject(std::string name, Scene* scene);
  GameObject* cloneTree(const GameObject& original, CloneMap& map,
                        std::vector<std::pair<const Component*, Component*>>& pairs);
  GameObject* copyOf(const GameObject& original);
  void place(GameObject& object, Transform* parent, Scene* scene);
  void setScene(GameObject& object, Scene* scene);

  void activate(GameObject& object);
  void deactivate(GameObject& object);
  void enableComponent(Component& component);
  void disableComponent(Component& component);
  void addToLists(Component& component);
  void removeFromLists(Component& component);
  static void addTo(List& list, Component& component, int& slot);
  void removeFrom(List& list, int& slot);
  void compactLists();

  void runStarts();
  void runList(List& list, void (Component::*hook)());
  void runLayout();
  void runDelayed();
  void destroyQueued();
  void destroyNow(const std::vector<GameObject*>& roots);
  std::vector<GameObject*>& rootsOf(const GameObject& object);
  const std::vector<GameObject*>& rootsOf(const GameObject& object) const;

  EngineSettings settings_;
  bool ownsDataFolder_ = false;
  Time time_;
  FrameClock clock_;
  Log log_;
  Input input_;
  Screen screen_;
  UrlOpener urls_{log_, settings_.desktop};
  std::unique_ptr<DataFolder> dataFolder_;
  std::unique_ptr<SaveStore> saves_;
  std::unique_ptr<PreferencesStore> prefs_;
  std::unique_ptr<WebClient> web_;
  std::unique_ptr<AdsService> ads_;
  std::unique_ptr<GameServicesClient> gameServices_;
  std::unique_ptr<RemoteConfigService> remoteConfig_;
  std::unique_ptr<IconCache> icons_;
  Random random_;
  Assets assets_;
  Scheduler scheduler_{time_};
  PhysicsWorld physics_;
  SceneFiles sceneFiles_;

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::unique_ptr<Scene> activeScene_;
  Scene survivors_{"DontDestroyOnLoad", -1};
  std::optional<std::string> pendingLoad_;  // the name of the scene to load at the end of the frame

  std::vector<ObjectId> pendingStarts_;
  List fixedUpdaters_, updaters_, lateUpdaters_, layouts_;
  std::vector<std::pair<int, Component*>> layoutOrder_;  // kept to spare an allocation per frame
  bool listsHaveHoles_ = false;
  std::vector<ObjectId> destroyQueue_;
  std::vector<Delayed> delayed_;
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
