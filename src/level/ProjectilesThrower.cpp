/*
 * Holds an object as a child of projectileSpawnParent until it is thrown. No field records what is
 * held: spawning instantiates under that parent, and a throw takes the parent's first child. A
 * throw does not refill the place, so SpawnProjectile has to be called before the next one.
 */
#include "level/ProjectilesThrower.h"

#include "level/LevelHelpers.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"

namespace esc {

void ProjectilesThrower::declare(Declaration<ProjectilesThrower>& d) {
  d.field("projectileSpawnParent", &ProjectilesThrower::projectileSpawnParent)
      .field("projectile", &ProjectilesThrower::projectile)
      .field("impulsePower", &ProjectilesThrower::impulsePower)
      .op("SpawnProjectile", &ProjectilesThrower::SpawnProjectile)
      .op("ThrowProjectile", &ProjectilesThrower::ThrowProjectile);
}

void ProjectilesThrower::start() { SpawnProjectile(); }

void ProjectilesThrower::SpawnProjectile() {
  if (!projectile || !projectileSpawnParent) {
    log().info(level::where(typeName, gameObject()) + "cannot spawn without projectile and projectileSpawnParent");
    return;
  }
  engine().instantiate(*projectile, projectileSpawnParent.get());
}

// A throw with nothing to throw leaves the scene as it is: the held object, if any, stays held.
void ProjectilesThrower::ThrowProjectile() {
  Transform* held = projectileSpawnParent ? projectileSpawnParent->firstChild() : nullptr;
  if (!held) {
    log().info(level::where(typeName, gameObject()) + "has no projectile to throw");
    return;
  }
  auto* body = held->gameObject().getComponent<Rigidbody>();
  if (!body) {
    log().info(level::where(typeName, gameObject()) + "the held \"" + held->gameObject().name() +
               "\" has no Rigidbody to throw");
    return;
  }
  body->transform().detachFromParent();
  // A kinematic body does not respond to forces, so this is cleared before the push.
  body->isKinematic = false;
  body->useGravity = true;
  // The projectile's own forward axis is turned into a world direction, so it flies the way it
  // faces; the default impulsePower gives a force of 100.
  body->addForce(body->transform().transformDirection({0, 0, 1}) * impulsePower);
}

}  // namespace esc
