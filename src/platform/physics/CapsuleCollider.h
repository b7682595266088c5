#pragma once

#include "platform/physics/Collider.h"

namespace esc {

// A capsule about the centre: `height` from end to end, caps included, along the object's own
// x, y or z axis (`direction` 0, 1 or 2).
class CapsuleCollider : public Collider {
public:
  static constexpr std::string_view typeName = "CapsuleCollider";
  static void declare(Declaration<CapsuleCollider>& d);

  float radius = 0.5f;
  float height = 2;
  int direction = 1;
};

}  // namespace esc
