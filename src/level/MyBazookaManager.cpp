/*
 * Polls for Space each frame and, on a press, clones the bullet at the spawn point and sets its
 * velocity once; nothing here steers it afterwards. The references and the template's body are
 * checked before cloning, so a shot refused there leaves the scene unchanged.
 */
#include "level/MyBazookaManager.h"

#include "level/LevelHelpers.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"

namespace esc {

void MyBazookaManager::declare(Declaration<MyBazookaManager>& d) {
  d.field("bulletSpawnPoint", &MyBazookaManager::bulletSpawnPoint)
      .field("bulletTemplate", &MyBazookaManager::bulletTemplate)
      .field("bulletSpeed", &MyBazookaManager::bulletSpeed);
}

void MyBazookaManager::update() {
  if (engine().input().getKeyDown(KeyCode::Space)) launch();
}

void MyBazookaManager::launch() {
  if (!bulletTemplate || !bulletSpawnPoint) {
    log().info(level::where(typeName, gameObject()) + "cannot fire without bulletTemplate and bulletSpawnPoint");
    return;
  }
  // A bullet that cannot fly is not made at all, so that none is left lying at the muzzle.
  if (!bulletTemplate->getComponent<Rigidbody>()) {
    log().info(level::where(typeName, gameObject()) + "the bullet \"" + bulletTemplate->name() +
               "\" has no Rigidbody to launch");
    return;
  }
  const Transform& spawn = *bulletSpawnPoint;
  GameObject* bullet = engine().instantiate(*bulletTemplate, spawn.position(), spawn.rotation());
  auto* body = bullet ? bullet->getComponent<Rigidbody>() : nullptr;
  // Covers a clone that could not be made as well as one without a body.
  if (!body) return;
  // The direction is the spawn point's, not this object's, and any velocity of the launcher is not
  // added.
  body->velocity = spawn.forward() * bulletSpeed;
}

}  // namespace esc
