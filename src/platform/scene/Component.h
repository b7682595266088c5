#pragma once

#include "platform/core/Object.h"
#include "platform/routine/Routine.h"

#include <cstdint>
#include <string_view>

namespace esc {

class Engine;
class GameObject;
class Transform;
class Collider;
class Log;
class Time;
struct TypeInfo;

// Base of every component. The engine calls the hooks below in this order (see FramePhase.h for
// the whole frame):
//   awake      once, when the component exists and its object is first active in the hierarchy
//   onEnable   each time it becomes enabled and active in the hierarchy
//   start      once, before its first update, at the start of the first frame after it was enabled
//   fixedUpdate, update, lateUpdate   every fixed step / frame while enabled and active
//   layoutContent, layoutArrange      the frame's layout pass: sizes from content first
//                                     (text), then arrangement (layout groups), deepest first
//   onTriggerEnter, onTriggerExit     when another collider enters or leaves its trigger
//   onCollisionEnter, onCollisionExit when a solid collider starts or stops touching its own
//   onDisable  each time it stops being enabled and active (children before parents)
//   onDestroy  once, when its object is destroyed, if awake ran (children before parents)
// Hook overrides are public so that the engine can tell at compile time which ones a type
// has, and walk only those.
class Component : public Object {
public:
  static constexpr std::string_view typeName = "Component";

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  Engine& engine() const;
  const TypeInfo& type() const { return *type_; }

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  // Starts a timed routine owned by this component; its first step runs at once. It ends when
  // this component's object is deactivated or destroyed, or when stopped.
  RoutineHandle startRoutine(Routine routine);
  void stopRoutine(RoutineHandle& handle);
  void stopAllRoutines();
  // Calls the public operation `operation` of this component after `delay` scaled seconds.
  void invoke(std::string_view operation, float delay);

  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void fixedUpdate() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void layoutContent() {}
  virtual void layoutArrange() {}
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerExit(Collider&) {}
  virtual void onCollisionEnter(Collider&) {}
  virtual void onCollisionExit(Collider&) {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

protected:
  Component() = default;

  Log& log() const;
  const Time& time() const;

private:
  friend class Engine;
  friend class GameObject;
  friend class Scheduler;

  GameObject* gameObject_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;  // onEnable ran and onDisable has not
  bool started_ = false;
  bool startPending_ = false;
  bool destroyed_ = false;
  std::uint32_t firstRoutine_ = 0;  // the scheduler's slots of its routines (0: none)
  std::uint32_t lastRoutine_ = 0;
  int updateSlot_ = -1;
  int fixedSlot_ = -1;
  int lateSlot_ = -1;
  int layoutSlot_ = -1;
};

}  // namespace esc
