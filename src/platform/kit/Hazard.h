#pragma once

#include "platform/scene/Component.h"

namespace esc {

template <class T>
class Declaration;

// Hurts the kit's player when one of its object's colliders touches the player's capsule:
// `damage` at the first touch and again every `interval` seconds while the touch lasts. With
// `destroyOnHit` (a projectile) its object goes after the first hit.
class Hazard : public Component {
public:
  static constexpr std::string_view typeName = "Hazard";
  static void declare(Declaration<Hazard>& d);

  // Whether a touch at game time `now` hurts, remembering it when it does.
  bool hitAt(double now);

  float damage = 10;
  float interval = 1;
  bool destroyOnHit = false;

private:
  double lastHit_ = -1e9;
};

}  // namespace esc
