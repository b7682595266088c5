/*
 * Checks the player's health on request and runs a delayed event when it is zero or below.
 */
#include "game/MyPlayerHealthController.h"

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/kit/DelayedEvents.h"
#include "platform/kit/PlayerController.h"
#include "platform/reflect/Declaration.h"

namespace esc {

void MyPlayerHealthController::declare(Declaration<MyPlayerHealthController>& d) {
  d.field("playerController", &MyPlayerHealthController::playerController)
      .field("doEvents", &MyPlayerHealthController::doEvents)
      .op("CheckPlayerHealth", &MyPlayerHealthController::CheckPlayerHealth);
}

// The caller's index picks the event. There is no memory of earlier calls, so each call with the
// health at or below zero fires it again.
void MyPlayerHealthController::CheckPlayerHealth(int index) {
  PlayerController* player = playerController.get();
  if (!player) return;
  const float health = player->currentHealth;
  log().info("currentHealth :" + formatFloat(health));
  if (health <= 0) {
    if (DelayedEvents* events = doEvents.get()) events->RunEvent(index);
  }
}

}  // namespace esc
