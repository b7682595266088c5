#pragma once

#include "platform/scene/Component.h"

#include <glm/vec3.hpp>

namespace esc {

template <class T>
class Declaration;

// A body moved by the physics world. For now it holds its settings and state only.
// How a force or torque acts: continuously over the step (Force, scaled by mass; Acceleration,
// not) or at once (Impulse, scaled by mass; VelocityChange, not).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class Rigidbody : public Component {
public:
  static constexpr std::string_view typeName = "Rigidbody";
  static void declare(Declaration<Rigidbody>& d);

  void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void addTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

  float mass = 1;
  float drag = 0;
  float angularDrag = 0.05f;
  bool isKinematic = false;
  bool useGravity = true;
  glm::vec3 velocity{0};
  glm::vec3 angularVelocity{0};  // radians per second
  float maxAngularVelocity = 7;

private:
  glm::vec3 pendingForce_{0};   // continuous forces in newtons since the last fixed step
  glm::vec3 pendingTorque_{0};
};

}  // namespace esc
