#include "platform/PlatformTypes.h"

namespace esc {

void registerUiTypes() {}

}  // namespace esc
