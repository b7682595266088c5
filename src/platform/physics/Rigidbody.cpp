#include "platform/physics/Rigidbody.h"

#include "platform/reflect/Declaration.h"

namespace esc {

void Rigidbody::declare(Declaration<Rigidbody>& d) {
  d.field("mass", &Rigidbody::mass)
      .field("drag", &Rigidbody::drag)
      .field("angularDrag", &Rigidbody::angularDrag)
      .field("isKinematic", &Rigidbody::isKinematic)
      .field("useGravity", &Rigidbody::useGravity)
      .field("velocity", &Rigidbody::velocity)
      .field("angularVelocity", &Rigidbody::angularVelocity)
      .field("maxAngularVelocity", &Rigidbody::maxAngularVelocity);
}

void Rigidbody::addForce(const glm::vec3& force, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force: pendingForce_ += force; break;
    case ForceMode::Acceleration: pendingForce_ += force * mass; break;
    case ForceMode::Impulse: velocity += mass > 0 ? force / mass : glm::vec3(0); break;
    case ForceMode::VelocityChange: velocity += force; break;
  }
}

void Rigidbody::addTorque(const glm::vec3& torque, ForceMode mode) {
  (void)mode;
  pendingTorque_ += torque;
}

}  // namespace esc
