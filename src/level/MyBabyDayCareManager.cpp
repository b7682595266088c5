/*
 * Moves two characters on request, one to the place held in a field and the other to a place the
 * caller passes in. Both operations check their references first, and when one is missing they log
 * it and move nothing.
 */
#include "level/MyBabyDayCareManager.h"

#include "level/LevelHelpers.h"
#include "platform/core/Log.h"
#include "platform/reflect/Declaration.h"

namespace esc {

void MyBabyDayCareManager::declare(Declaration<MyBabyDayCareManager>& d) {
  d.field("babyInitialTransform", &MyBabyDayCareManager::babyInitialTransform)
      .field("baby", &MyBabyDayCareManager::baby)
      .field("baby2", &MyBabyDayCareManager::baby2)
      .op("ResteBabyPosition", &MyBabyDayCareManager::ResteBabyPosition)
      .op("ResteObbyPosition", &MyBabyDayCareManager::ResteObbyPosition);
}

void MyBabyDayCareManager::ResteBabyPosition() {
  if (!baby || !babyInitialTransform) {
    log().info(level::where(typeName, gameObject()) + "needs baby and babyInitialTransform to reset");
    return;
  }
  // Only position and rotation are copied; the character keeps its parent and its scale.
  level::moveTo(*baby, *babyInitialTransform);
}

void MyBabyDayCareManager::ResteObbyPosition(Transform* newTrans) {
  if (!baby2 || !newTrans) {
    log().info(level::where(typeName, gameObject()) + "needs baby2 and a place to reset it to");
    return;
  }
  level::moveTo(*baby2, *newTrans);
}

}  // namespace esc
