/*
 * Registers the game's own component types with the reflection layer. A new component needs its
 * include and its line here; registerType is a template and is instantiated with the full class.
 */
#include "game/GameTypes.h"

#include "game/MyCoinsManager.h"
#include "game/MyEnemyHealthUi.h"
#include "game/MyGameManager.h"
#include "game/MyLifeManager.h"
#include "game/MyMainMenuManager.h"
#include "game/MyPlayerHealthController.h"
#include "game/MySettingsManager.h"
#include "game/MyTimerManager.h"
#include "platform/reflect/Declaration.h"

namespace esc {

void registerGameTypes() {
  registerType<MyLifeManager>();
  registerType<MyCoinsManager>();
  registerType<MyMainMenuManager>();
  registerType<MySettingsManager>();
  registerType<MyTimerManager>();
  registerType<MyGameManager>();
  registerType<MyPlayerHealthController>();
  registerType<MyEnemyHealthUi>();
}

}  // namespace esc
