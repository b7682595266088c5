/*
 * Hands the services' component types to registerType in one call; a new component of this folder
 * needs its own line here, and its header above, to be registered with them.
 */
#include "services/ServicesTypes.h"

#include "platform/reflect/Declaration.h"
#include "services/GameEntry.h"
#include "services/MoreGamesManager.h"
#include "services/MyAdsSettings.h"
#include "services/MyIapManager.h"
#include "services/MyLeaderboard.h"
#include "services/MyMoreGamesHolder.h"
#include "services/MyMoreGamesManger.h"

namespace esc {

void registerServicesTypes() {
  registerType<MyAdsSettings>();
  registerType<MyIapManager>();
  registerType<MyLeaderboard>();
  registerType<MyMoreGamesHolder>();
  registerType<MyMoreGamesManger>();
  registerType<MoreGamesManager>();
  registerType<GameEntry>();
}

}  // namespace esc
