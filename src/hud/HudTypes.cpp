#include "hud/HudTypes.h"

#include "hud/AnimationController.h"
#include "platform/reflect/Declaration.h"

namespace esc {

void registerHudTypes() {
  typeInfo<AnimationController>();
}

}  // namespace esc
