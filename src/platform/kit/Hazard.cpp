/*
 * Spaces out damage from a lasting touch: hitAt accepts one only when `interval` seconds have
 * passed since the last accepted.
 */
#include "platform/kit/Hazard.h"

#include "platform/reflect/Declaration.h"

namespace esc {

void Hazard::declare(Declaration<Hazard>& d) {
  d.field("damage", &Hazard::damage).field("interval", &Hazard::interval).field("destroyOnHit", &Hazard::destroyOnHit);
}

bool Hazard::hitAt(double now) {
  if (now - lastHit_ < interval) return false;
  // Refused touches leave this alone, so constant contact cannot postpone the next hit.
  lastHit_ = now;
  return true;
}

}  // namespace esc
