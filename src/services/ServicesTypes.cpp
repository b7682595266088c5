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
  typeInfo<MyAdsSettings>();
  typeInfo<MyIapManager>();
  typeInfo<MyLeaderboard>();
  typeInfo<MyMoreGamesHolder>();
  typeInfo<MyMoreGamesManger>();
  typeInfo<MoreGamesManager>();
  typeInfo<GameEntry>();
}

}  // namespace esc
