#pragma once

#include "platform/scene/Component.h"

#include <map>
#include <optional>
#include <string>

namespace esc {

template <class T>
class Declaration;

// Names the animation state an object is in. There is no transition graph: Play switches the
// state at once, and triggers are only recorded (they stay set until reset). A disabled
// animator keeps its state, and Play still switches it.
class Animator : public Component {
public:
  static constexpr std::string_view typeName = "Animator";
  static void declare(Declaration<Animator>& d);

  void Play(std::string stateName);
  void SetTrigger(std::string name);
  void ResetTrigger(std::string name);

  // defaultState until the first Play.
  const std::string& state() const { return state_ ? *state_ : defaultState; }
  bool isTriggerSet(std::string_view name) const;
  // How many times SetTrigger was called with this name.
  int triggerCount(std::string_view name) const;

  std::string defaultState;

private:
  struct Trigger {
    bool set = false;
    int count = 0;
  };

  std::optional<std::string> state_;
  std::map<std::string, Trigger, std::less<>> triggers_;
};

}  // namespace esc
