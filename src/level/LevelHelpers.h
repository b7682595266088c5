#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

#include <string>
#include <string_view>

namespace esc::level {

// An unset reference skips its step, as every level script does with optional objects.
inline void setActive(const Ref<GameObject>& object, bool active) {
  if (object) object->setActive(active);
}

// Gives `object` the world position and rotation of `place`.
inline void moveTo(Transform& object, const Transform& place) {
  object.setPosition(place.position());
  object.setRotation(place.rotation());
}

// The prefix of every log line a level script writes: its type and the object it sits on.
inline std::string where(std::string_view type, const GameObject& object) {
  return std::string(type) + " on \"" + object.path() + "\": ";
}

}  // namespace esc::level
