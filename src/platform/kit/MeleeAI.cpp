#include "platform/kit/MeleeAI.h"

#include "platform/reflect/Declaration.h"

namespace esc {

void MeleeAI::declare(Declaration<MeleeAI>& d) { d.field("currentHealth", &MeleeAI::currentHealth); }

}  // namespace esc
