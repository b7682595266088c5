/*
 * Declares the shared collider fields, then the capsule's own three as given; ColliderShape clamps
 * them when it reads them.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/reflect/Declaration.h"

namespace esc {

void CapsuleCollider::declare(Declaration<CapsuleCollider>& d) {
  declareColliderFields(d);
  d.field("radius", &CapsuleCollider::radius).field("height", &CapsuleCollider::height).field("direction", &CapsuleCollider::direction);
}

}  // namespace esc
