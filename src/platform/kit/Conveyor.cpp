/*
 * Exposes the belt's `speed` to reflection; PlayerController::step does the carrying.
 */
#include "platform/kit/Conveyor.h"

#include "platform/reflect/Declaration.h"

namespace esc {

void Conveyor::declare(Declaration<Conveyor>& d) { d.field("speed", &Conveyor::speed); }

}  // namespace esc
