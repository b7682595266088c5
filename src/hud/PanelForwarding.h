#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/GameObject.h"

#include <functional>
#include <type_traits>
#include <utility>

namespace esc {

// What a facade operation does with its panel's scene object before it calls the panel.
enum class Activation {
  never,     // call the panel as it is
  always,    // activate the panel, then call it
  ifHidden,  // activate the panel when it is not shown in the hierarchy, then call it
  ifShown,   // call the panel only while it is shown (the hides); otherwise do nothing
};

// The one shape of every facade operation: a missing panel makes the call do nothing and give
// the neutral result (nothing, 0, empty text, none); otherwise the panel is activated as asked
// and `call` runs on it, a member of the panel or anything taking the panel first.
template <Activation activation, class Panel, class Call, class... Args>
auto forwardTo(const Ref<Panel>& panel, Call&& call, Args&&... args) {
  using Result = std::invoke_result_t<Call, Panel&, Args...>;
  Panel* target = panel.get();
  if (!target) return Result();
  GameObject& object = target->gameObject();
  if constexpr (activation == Activation::always) {
    object.setActive(true);
  } else if constexpr (activation == Activation::ifHidden) {
    if (!object.activeInHierarchy()) object.setActive(true);
  } else if constexpr (activation == Activation::ifShown) {
    if (!object.activeInHierarchy()) return Result();
  }
  return std::invoke(std::forward<Call>(call), *target, std::forward<Args>(args)...);
}

}  // namespace esc
