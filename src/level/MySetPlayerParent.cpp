/*
 * Attaches, detaches or places a referenced player object on request. All three operations get the
 * player through playerTransform, which logs and returns null when none is set, so each of them
 * then leaves the scene as it is.
 */
#include "level/MySetPlayerParent.h"

#include "level/LevelHelpers.h"
#include "platform/core/Log.h"
#include "platform/reflect/Declaration.h"

namespace esc {

void MySetPlayerParent::declare(Declaration<MySetPlayerParent>& d) {
  d.field("mainPlayer", &MySetPlayerParent::mainPlayer)
      .op("SetPlayerChildOf", &MySetPlayerParent::SetPlayerChildOf)
      .op("SetPlayerNull", &MySetPlayerParent::SetPlayerNull)
      .op("ChangePlayerTransform", &MySetPlayerParent::ChangePlayerTransform);
}

// A null parent is a detach, as it would be in the editor's event.
void MySetPlayerParent::SetPlayerChildOf(Transform* objectTransfor) {
  if (Transform* player = playerTransform()) player->setParent(objectTransfor);
}

void MySetPlayerParent::SetPlayerNull() {
  if (Transform* player = playerTransform()) player->detachFromParent();
}

void MySetPlayerParent::ChangePlayerTransform(Transform* newTransform) {
  Transform* player = playerTransform();
  if (!player) return;
  if (!newTransform) {
    log().info(level::where(typeName, gameObject()) + "ChangePlayerTransform needs a place");
    return;
  }
  // Only rotation and position are taken over. The parent is not changed, so a player attached to
  // a moving object stays attached to it after being placed.
  player->setRotation(newTransform->rotation());
  player->setPosition(newTransform->position());
}

Transform* MySetPlayerParent::playerTransform() {
  if (mainPlayer) return &mainPlayer->transform();
  log().info(level::where(typeName, gameObject()) + "has no mainPlayer");
  return nullptr;
}

}  // namespace esc
