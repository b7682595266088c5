#pragma once

#include "platform/anim/AnimationClip.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace esc {

template <class T>
class Declaration;

// Names the animation state an object is in, and plays that state's clip, if it has one.
// There is no transition graph: Play switches the state at once, and triggers are only
// recorded (they stay set until reset). A disabled animator keeps its state, and Play still
// switches it; it moves nothing until enabled again, and then its state starts from the
// beginning. Playing the state it is already in goes on from where it is.
class Animator : public Component {
public:
  static constexpr std::string_view typeName = "Animator";
  static void declare(Declaration<Animator>& d);

  void onEnable() override;
  void lateUpdate() override;

  void Play(std::string stateName);
  void SetTrigger(std::string name);
  void ResetTrigger(std::string name);

  // defaultState until the first Play.
  const std::string& state() const { return state_ ? *state_ : defaultState; }
  bool isTriggerSet(std::string_view name) const;
  // How many times SetTrigger was called with this name.
  int triggerCount(std::string_view name) const;
  // Seconds (scaled, unless unscaledTime) since the current state began playing (while enabled).
  float stateTime() const { return stateTime_; }

  std::string defaultState;
  // Each state's clip, by the state's name; a state without one moves nothing.
  std::map<std::string, AnimationClip> clips;
  // Clips run on real time: a menu that opens as it pauses the game still fades in.
  bool unscaledTime = false;

private:
  struct Trigger {
    bool set = false;
    int count = 0;
  };
  // The offset position tracks have put on an object, kept across states: a position track
  // moves its object by the change of its offset, so the object's own placement stays
  // underneath, and a panel that slid out by its "Hide" slides back in from there by its "Show".
  struct Moved {
    Ref<GameObject> object;
    glm::vec2 offset{0};
  };

  void begin(const AnimationClip& clip);
  void apply(const AnimationClip& clip, float time);
  void moveBy(GameObject& object, glm::vec2 offset);

  std::optional<std::string> state_;
  std::map<std::string, Trigger, std::less<>> triggers_;
  std::vector<Ref<GameObject>> bound_;  // each track's object, found when its state begins
  std::vector<Moved> moved_;
  float stateTime_ = 0;
  bool begun_ = false;
};

}  // namespace esc
