#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

#include <cstddef>

namespace esc {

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

}  // namespace esc
