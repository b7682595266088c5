#include "level/LevelTypes.h"

#include "platform/reflect/Declaration.h"

namespace esc {

void registerLevelTypes() {
}

}  // namespace esc
