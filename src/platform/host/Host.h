#pragma once

#include "platform/scene/Engine.h"
#include "platform/services/ServiceMode.h"

#include <filesystem>
#include <memory>

namespace esc {

class DataFolder;
class SaveStore;
class PreferencesStore;
class WebClient;
class AdsService;
class GameServicesClient;
class RemoteConfigService;
class IconCache;
class UrlOpener;

struct HostSettings {
  // The persistent data folder (stores, caches); empty: a fresh temporary folder, removed with
  // the host, made when first needed.
  std::filesystem::path dataFolder;
  // On a real desktop web addresses go to the desktop's opener; otherwise they are only recorded.
  bool desktop = false;
  // Scripted: the services answer as a scenario tells them; Local: the game's own local services.
  ServiceMode services = ServiceMode::Scripted;
  // Headless runs wait each frame for the downloads in flight, so results never depend on speed.
  bool waitForWeb = true;
};

// What runs the game: the engine and the services around it. The host installs its services in
// the engine, so that game code finds them (engine().service<SaveStore>()), and gives them their
// turn in the frame's Services phase.
class Host {
public:
  explicit Host(HostSettings settings = {});
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  Engine& engine() { return engine_; }
  void runFrame(double realDelta) { engine_.runFrame(realDelta); }

  // Opened on first use, in the persistent data folder.
  DataFolder& dataFolder();
  SaveStore& saves();
  PreferencesStore& prefs();
  WebClient& web() { return *web_; }
  AdsService& ads() { return *ads_; }
  GameServicesClient& gameServices() { return *gameServices_; }
  RemoteConfigService& remoteConfig() { return *remoteConfig_; }
  IconCache& icons() { return *icons_; }
  UrlOpener& urls() { return *urls_; }

private:
  void runServices();

  HostSettings settings_;
  bool ownsDataFolder_ = false;
  // First, so that it outlives the services, which write to its log; its objects go first
  // all the same (see the destructor).
  Engine engine_;
  std::unique_ptr<UrlOpener> urls_;
  std::unique_ptr<DataFolder> dataFolder_;
  std::unique_ptr<SaveStore> saves_;
  std::unique_ptr<PreferencesStore> prefs_;
  std::unique_ptr<WebClient> web_;
  std::unique_ptr<AdsService> ads_;
  std::unique_ptr<GameServicesClient> gameServices_;
  std::unique_ptr<RemoteConfigService> remoteConfig_;
  std::unique_ptr<IconCache> icons_;
};

}  // namespace esc
