/*
 * Lists the fields shared by colliders, then the sphere's radius, by name.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/reflect/Declaration.h"

namespace esc {

void SphereCollider::declare(Declaration<SphereCollider>& d) {
  declareColliderFields(d);
  d.field("radius", &SphereCollider::radius);
}

}  // namespace esc
