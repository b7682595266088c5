/*
 * Declares the shared collider fields first, then the box's own size.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/reflect/Declaration.h"

namespace esc {

void BoxCollider::declare(Declaration<BoxCollider>& d) {
  declareColliderFields(d);
  d.field("size", &BoxCollider::size);
}

}  // namespace esc
