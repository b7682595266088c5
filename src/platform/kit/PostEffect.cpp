/*
 * Registers the bloom switch with reflection under the name "bloom".
 */
#include "platform/kit/PostEffect.h"

#include "platform/reflect/Declaration.h"

namespace esc {

void PostEffect::declare(Declaration<PostEffect>& d) { d.field("bloom", &PostEffect::bloom); }

}  // namespace esc
