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
  typeInfo<MyLifeManager>();
  typeInfo<MyCoinsManager>();
  typeInfo<MyMainMenuManager>();
  typeInfo<MySettingsManager>();
  typeInfo<MyTimerManager>();
  typeInfo<MyGameManager>();
  typeInfo<MyPlayerHealthController>();
  typeInfo<MyEnemyHealthUi>();
}

}  // namespace esc
