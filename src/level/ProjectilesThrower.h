#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace esc {

template <class T>
class Declaration;

// Holds a projectile under a spawn point and throws it on request.
class ProjectilesThrower : public Component {
public:
  static constexpr std::string_view typeName = "ProjectilesThrower";
  static void declare(Declaration<ProjectilesThrower>& d);

  void SpawnProjectile();
  void ThrowProjectile();

  void start() override;

  Ref<Transform> projectileSpawnParent;
  Ref<GameObject> projectile;
  float impulsePower = 100;
};

}  // namespace esc
