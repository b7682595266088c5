#include "platform/physics/Collider.h"

#include "platform/reflect/Declaration.h"

namespace esc {

void Collider::declare(Declaration<Collider>& d) { declareColliderFields(d); }

}  // namespace esc
