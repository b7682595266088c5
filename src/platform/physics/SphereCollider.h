/*
 * A collider that adds one value of its own, a radius starting at 0.5.
 */
#pragma once

#include "platform/physics/Collider.h"

namespace esc {

class SphereCollider : public Collider {
public:
  static constexpr std::string_view typeName = "SphereCollider";
  static void declare(Declaration<SphereCollider>& d);

  float radius = 0.5f;
};

}  // namespace esc
