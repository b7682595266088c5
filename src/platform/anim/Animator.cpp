#include "platform/anim/Animator.h"

#include "platform/reflect/Declaration.h"

namespace esc {

void Animator::declare(Declaration<Animator>& d) {
  d.field("defaultState", &Animator::defaultState)
      .readOnly("state", &Animator::state)
      .op("Play", &Animator::Play)
      .op("SetTrigger", &Animator::SetTrigger)
      .op("ResetTrigger", &Animator::ResetTrigger);
}

void Animator::Play(std::string stateName) { state_ = std::move(stateName); }

void Animator::SetTrigger(std::string name) {
  Trigger& trigger = triggers_[std::move(name)];
  trigger.set = true;
  ++trigger.count;
}

void Animator::ResetTrigger(std::string name) {
  if (auto it = triggers_.find(name); it != triggers_.end()) it->second.set = false;
}

bool Animator::isTriggerSet(std::string_view name) const {
  auto it = triggers_.find(name);
  return it != triggers_.end() && it->second.set;
}

int Animator::triggerCount(std::string_view name) const {
  auto it = triggers_.find(name);
  return it == triggers_.end() ? 0 : it->second.count;
}

}  // namespace esc
