#include "hud/HudTypes.h"

#include "platform/reflect/Declaration.h"

namespace esc {

void registerHudTypes() {
}

}  // namespace esc
