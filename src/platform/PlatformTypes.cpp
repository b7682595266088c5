/*
 * Registers three scene types directly, then calls one function per group, so a single call covers
 * them all.
 */
#include "platform/PlatformTypes.h"

#include "platform/reflect/Declaration.h"
#include "platform/scene/SceneOpener.h"
#include "platform/scene/Transform.h"

namespace esc {

void registerPlatformTypes() {
  registerType<Component>();
  registerType<Transform>();
  registerType<SceneOpener>();
  registerUiTypes();
  registerDeviceTypes();
  registerKitTypes();
  registerGraphicsTypes();
}

}  // namespace esc
