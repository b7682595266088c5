/*
 * Moves the circle to the boss's x and z once per call; nothing here follows the boss between
 * calls.
 */
#include "level/MyBigCircleManager.h"

#include "level/LevelHelpers.h"
#include "platform/core/Log.h"
#include "platform/reflect/Declaration.h"

namespace esc {

namespace {

constexpr float markerHeight = 138.3f;

}  // namespace

void MyBigCircleManager::declare(Declaration<MyBigCircleManager>& d) {
  d.field("aiBigBoss", &MyBigCircleManager::aiBigBoss)
      .field("bigCircle", &MyBigCircleManager::bigCircle)
      .op("SetNewPosition", &MyBigCircleManager::SetNewPosition);
}

void MyBigCircleManager::SetNewPosition() {
  if (!aiBigBoss || !bigCircle) {
    log().info(level::where(typeName, gameObject()) + "needs aiBigBoss and bigCircle");
    return;
  }
  const glm::vec3 boss = aiBigBoss->transform().position();
  // The boss's own height is ignored: a boss at (4, 150, 7) puts the circle at (4, 138.3, 7).
  bigCircle->transform().setPosition({boss.x, markerHeight, boss.z});
}

}  // namespace esc
