/*
 * Binds a text name to each of the light's three fields.
 */
#include "platform/graphics/Light.h"

#include "platform/reflect/Declaration.h"

namespace esc {

void Light::declare(Declaration<Light>& d) {
  d.field("color", &Light::color).field("intensity", &Light::intensity).field("shadows", &Light::shadows);
}

}  // namespace esc
