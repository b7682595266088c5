#pragma once

#include "platform/scene/Component.h"

#include <glm/vec3.hpp>

namespace esc {

template <class T>
class Declaration;

// Base of the collision shapes; only its kinds are made. A collider is in the physics world
// while the component is enabled and active: it moves with the nearest Rigidbody on its object
// or above it, and is static without one.
class Collider : public Component {
public:
  static constexpr std::string_view typeName = "Collider";
  static void declare(Declaration<Collider>& d);

  void onEnable() override;
  void onDisable() override;

  glm::vec3 center{0};  // in the object's own space
  bool isTrigger = false;

protected:
  Collider() = default;
};

// Each kind of collider declares the shared fields through this, ahead of its own.
template <class T>
void declareColliderFields(Declaration<T>& d) {
  d.field("center", &Collider::center).field("isTrigger", &Collider::isTrigger);
}

}  // namespace esc
