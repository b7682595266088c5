#include "platform/PlatformTypes.h"

#include "platform/reflect/Declaration.h"
#include "platform/scene/Transform.h"

namespace esc {

void registerPlatformTypes() {
  typeInfo<Component>();
  typeInfo<Transform>();
  registerUiTypes();
  registerDeviceTypes();
  registerKitTypes();
  registerGraphicsTypes();
}

}  // namespace esc
