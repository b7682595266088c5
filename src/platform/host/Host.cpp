/*
 * Owns the engine and the services around it and ties their lifetimes together. The web, ads, game
 * and configuration services are built with the host, while the data folder and the two stores
 * open when an accessor first asks for them, which is why services and registry are given
 * callbacks. The engine's Services phase calls runServices(), and the destructor takes things down
 * in an explicit order.
 */
#include "platform/host/Host.h"

#include "platform/core/TempFolder.h"
#include "platform/services/IconCache.h"
#include "platform/services/AdsService.h"
#include "platform/services/GameServicesClient.h"
#include "platform/services/RemoteConfigService.h"
#include "platform/store/DataFolder.h"
#include "platform/store/PreferencesStore.h"
#include "platform/store/SaveStore.h"
#include "platform/web/UrlOpener.h"
#include "platform/web/WebClient.h"

namespace esc {

// web_ must exist before remoteConfig_ and icons_, which are handed *web_; the order of the
// members in the class decides that, not the order written here. The callbacks leave the data
// folder and the save store unopened until a service calls them.
Host::Host(HostSettings settings)
    : settings_(std::move(settings)),
      urls_(std::make_unique<UrlOpener>(engine_.log(), settings_.desktop)),
      web_(std::make_unique<WebClient>(engine_.log())),
      ads_(std::make_unique<AdsService>(engine_.log(), settings_.services)),
      gameServices_(std::make_unique<GameServicesClient>(engine_.log(),
                                                         [this]() -> SqliteDatabase& { return saves().database(); })),
      remoteConfig_(std::make_unique<RemoteConfigService>(engine_.log(), settings_.services, *web_,
                                                          [this]() -> DataFolder& { return dataFolder(); })),
      icons_(std::make_unique<IconCache>(*web_, [this]() -> DataFolder& { return dataFolder(); })) {
  ServiceRegistry& services = engine_.services();
  services.install<DataFolder>([this]() -> DataFolder& { return dataFolder(); });
  services.install<SaveStore>([this]() -> SaveStore& { return saves(); });
  services.install<PreferencesStore>([this]() -> PreferencesStore& { return prefs(); });
  services.install<WebClient>([this]() -> WebClient& { return *web_; });
  services.install<AdsService>([this]() -> AdsService& { return *ads_; });
  services.install<GameServicesClient>([this]() -> GameServicesClient& { return *gameServices_; });
  services.install<RemoteConfigService>([this]() -> RemoteConfigService& { return *remoteConfig_; });
  services.install<IconCache>([this]() -> IconCache& { return *icons_; });
  services.install<UrlOpener>([this]() -> UrlOpener& { return *urls_; });
  engine_.addPhaseHandler(FramePhase::Services, [this] { runServices(); });
}

Host::~Host() {
  // The objects first, whose Refs the services' callbacks may hold; then the services, those
  // that write to the stores before the stores.
  engine_.clear();
  icons_.reset();
  remoteConfig_.reset();
  gameServices_.reset();
  ads_.reset();
  web_.reset();
  saves_.reset();
  prefs_.reset();
  // The stores are gone by now, so a temporary folder can go with their files. The error_code
  // overload does not throw on a failed removal, which would be fatal in a destructor; a folder
  // named in the settings is left alone.
  if (ownsDataFolder_) {
    std::error_code ignored;
    std::filesystem::remove_all(settings_.dataFolder, ignored);
  }
}

void Host::runServices() {
  web_->beginFrame(settings_.waitForWeb);
  icons_->beginFrame(settings_.waitForWeb);
  ads_->update(engine_.time().realtimeSinceStartup());
  gameServices_->update();
  remoteConfig_->update();
  // Saves a lock or a full disk held back get their next try.
  if (saves_) saves_->update();
  // Tests the pointer instead of calling prefs(), which would open a store that nothing has used
  // yet.
  if (prefs_) prefs_->update();
}

DataFolder& Host::dataFolder() {
  if (!dataFolder_) {
    if (settings_.dataFolder.empty()) {
      std::string warning;
      settings_.dataFolder = makeTemporaryFolder("escapade-data-", &warning);
      if (!warning.empty()) engine_.log().error("Host: " + warning);
      // If no folder could be made the path is still empty and the host owns nothing, so the
      // destructor removes nothing.
      ownsDataFolder_ = !settings_.dataFolder.empty();
    }
    dataFolder_ = std::make_unique<DataFolder>(settings_.dataFolder);
  }
  return *dataFolder_;
}

SaveStore& Host::saves() {
  if (!saves_) saves_ = std::make_unique<SaveStore>(dataFolder().root() / "save.db", engine_.log());
  return *saves_;
}

PreferencesStore& Host::prefs() {
  if (!prefs_) prefs_ = std::make_unique<PreferencesStore>(dataFolder().root() / "prefs.db", engine_.log());
  return *prefs_;
}

}  // namespace esc
