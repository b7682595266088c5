#pragma once

#include "platform/core/Ref.h"
#include "platform/reflect/Json.h"
#include "platform/services/AsyncOperation.h"
#include "platform/services/ServiceMode.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace esc {

class Component;
class DataFolder;
class Log;
class WebClient;
class WebRequest;

// Where a fetched configuration came from.
enum class ConfigOrigin { Default = 0, Cached = 1, Remote = 2 };

struct ConfigResponse {
  ConfigOrigin requestOrigin = ConfigOrigin::Default;
  int status = 0;  // the origin as a number, as handlers compare it
};

struct UserAttributes {
  std::int32_t score = 0;
};
struct AppAttributes {};

// The remote configuration: service start-up, anonymous sign-in, and fetching a JSON object of
// keys from an HTTP address (Local mode: `<url>?score=N`). A fresh document (a JSON object
// within the limits) becomes the configuration and is kept in the data folder as
// "remote-config.json"; when the fetch fails the last kept copy answers with the cached origin,
// and without one the embedded defaults answer with the default origin. In Scripted mode a
// fetch waits until reply() answers it.
//
// Completions are announced from update() (or reply()), never inside fetchConfigs(), so a
// handler registered right after the request still hears it. A handler belongs to its owner:
// once the owner is gone it is dropped unheard. Keys are read with their type; a value of
// another type reads as the default.
class RemoteConfigService {
public:
  using Handler = std::function<void(const ConfigResponse&)>;

  RemoteConfigService(Log& log, ServiceMode mode, WebClient& web, std::function<DataFolder&()> dataFolder);

  std::shared_ptr<const AsyncOperation> initialize();
  bool isSignedIn() const { return signedIn_; }
  std::shared_ptr<const AsyncOperation> signInAnonymously();
  // Returns the fetch's number, counted from 1; fetches complete in that order.
  std::uint64_t fetchConfigs(const UserAttributes& user, const AppAttributes& app);
  void addFetchCompletedHandler(const Component& owner, Handler handler);
  // Calls `handler` once, when the fetch numbered `fetch` completes, whoever else listens.
  void onceFetchCompletes(std::uint64_t fetch, Handler handler);

  bool getBool(std::string_view key, bool defaultValue = false) const;
  int getInt(std::string_view key, int defaultValue = 0) const;
  float getFloat(std::string_view key, float defaultValue = 0) const;
  std::string getString(std::string_view key, std::string defaultValue = {}) const;

  // The frame loop's hook: pending start-ups and sign-ins end, HTTP fetches that are done complete.
  void update();

  // Local mode: where to fetch from (the game's settings file); empty: offline, each fetch
  // answers on the next update() from the kept copy or the defaults.
  void setUrl(std::string url) { url_ = std::move(url); }

  // Scripted control and records since the start.
  void setInitOutcome(bool succeeds) { initSucceeds_ = succeeds; }
  void setSignInOutcome(bool succeeds) { signInSucceeds_ = succeeds; }
  // Completes every pending fetch, oldest first, with `origin` and `config` (a JSON object).
  void reply(ConfigOrigin origin, const Json& config);
  int fetches() const { return fetches_; }
  int lastFetchScore() const { return lastFetchScore_; }

private:
  struct Registration {
    Ref<const Component> owner;
    Handler handler;
  };
  struct Pending {
    std::shared_ptr<AsyncOperation> operation;
    bool isSignIn = false;
    bool succeeds = true;
  };

  void endPendingOperations();
  void completeFinishedDownloads();
  void useDownload(const WebRequest& request);
  void useKeptCopy();
  void complete(ConfigOrigin origin);

  Log& log_;
  ServiceMode mode_;
  WebClient& web_;
  std::function<DataFolder&()> dataFolder_;
  std::string url_;
  Json config_ = Json::object();
  std::vector<Registration> handlers_;
  std::vector<std::pair<std::uint64_t, Handler>> onceHandlers_;
  std::uint64_t completed_ = 0;
  std::vector<Pending> pendingOperations_;
  std::vector<std::shared_ptr<const WebRequest>> fetchesInFlight_;
  int scriptedFetchesPending_ = 0;
  int offlineFetchesPending_ = 0;
  bool signedIn_ = false;
  bool initSucceeds_ = true;
  bool signInSucceeds_ = true;
  int fetches_ = 0;
  int lastFetchScore_ = 0;
};

}  // namespace esc
