#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace esc {

template <class T>
class Declaration;

// Steers a projectile toward its target each fixed step: it turns its forward direction toward
// the target by at most `turnSpeed` degrees per second and flies along it at `speed`. A
// projectile with a moving rigid body gets that velocity; one without is moved directly.
class HomingProjectile : public Component {
public:
  static constexpr std::string_view typeName = "HomingProjectile";
  static void declare(Declaration<HomingProjectile>& d);

  void fixedUpdate() override;

  Ref<Transform> target;
  float speed = 10;
  float turnSpeed = 180;
};

}  // namespace esc
