#pragma once

#include "platform/scene/Component.h"

#include <glm/vec3.hpp>

namespace esc {

template <class T>
class Declaration;

// A body moved by the physics world. For now it holds its settings and state only.
class Rigidbody : public Component {
public:
  static constexpr std::string_view typeName = "Rigidbody";
  static void declare(Declaration<Rigidbody>& d);

  float mass = 1;
  float drag = 0;
  float angularDrag = 0.05f;
  bool isKinematic = false;
  bool useGravity = true;
  glm::vec3 velocity{0};
  glm::vec3 angularVelocity{0};  // radians per second
  float maxAngularVelocity = 7;
};

}  // namespace esc
