#include "game/GameTypes.h"

#include "platform/reflect/Declaration.h"

namespace esc {

void registerGameTypes() {
}

}  // namespace esc
