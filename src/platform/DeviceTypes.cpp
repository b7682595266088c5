#include "platform/PlatformTypes.h"

namespace esc {

void registerDeviceTypes() {}

}  // namespace esc
