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

}  // namespace esc
