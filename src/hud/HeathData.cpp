/*
 * Binds the names of the four health values to the struct's members for the reflection layer.
 */
#include "hud/HeathData.h"

#include "platform/reflect/Record.h"

namespace esc {

void HeathData::declare(Record<HeathData>& r) {
  r.field("health", &HeathData::health)
      .field("maxHealth", &HeathData::maxHealth)
      .field("extraHealth", &HeathData::extraHealth)
      .field("maxExtraHealth", &HeathData::maxExtraHealth);
}

}  // namespace esc
