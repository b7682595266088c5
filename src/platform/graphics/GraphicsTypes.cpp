/*
 * Registers the two component types, MeshRenderer and Light, through their reflection
 * declarations.
 */
#include "platform/PlatformTypes.h"

#include "platform/graphics/Light.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/reflect/Declaration.h"

namespace esc {

void registerGraphicsTypes() {
  registerType<MeshRenderer>();
  registerType<Light>();
}

}  // namespace esc
