#include "services/MyMoreGamesHolder.h"

#include "savedkeys/SavedKeys.h"
#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"
#include "platform/services/RemoteConfigService.h"
#include "services/MyMoreGamesManger.h"

namespace esc {

namespace {

constexpr std::int32_t startScore = 10;
constexpr std::int32_t refetchScore = 0;

}  // namespace

Static<bool> MyMoreGamesHolder::isShowMoreGames{false};
Static<std::string> MyMoreGamesHolder::JsonText{std::string()};

void MyMoreGamesHolder::declare(Declaration<MyMoreGamesHolder>& d) {
  using H = MyMoreGamesHolder;
  d.field("isPassedReview", &H::isPassedReview)
      .derived(
          "isShowMoreGames", [](const H&) { return *isShowMoreGames; }, [](H&, bool show) { isShowMoreGames = show; })
      .derived(
          "JsonText", [](const H&) { return *JsonText; }, [](H&, std::string text) { JsonText = std::move(text); })
      .field("leaderBoard", &H::leaderBoard)
      .field("called", &H::called)
      .op("FetchConfigs", &H::FetchConfigs)
      .op("RestartMoreGames", &H::RestartMoreGames);
}

void MyMoreGamesHolder::start() { engine().scheduler().start(StartSequence(engine(), this), nullptr); }

void MyMoreGamesHolder::FetchConfigs() {
  engine().service<RemoteConfigService>().fetchConfigs(UserAttributes{refetchScore}, AppAttributes{});
  listenForConfigs();
}

// The engine owns this routine, so deactivating the holder does not end it. A holder destroyed
// before its fetch is requested has no handler left to hear it: the fetch is still made, and
// its fresh configuration still sets what outlives the holder (the statics and "PASSED").
Routine MyMoreGamesHolder::StartSequence(Engine& engine, Ref<MyMoreGamesHolder> holder) {
  RemoteConfigService& config = engine.service<RemoteConfigService>();
  std::optional<std::string> failure;
  co_await Wait::routine(engine.scheduler().start(InitializeRemoteConfigAsync(config, failure), nullptr));
  if (failure) {
    engine.log().error("MyMoreGamesHolder: unhandled error: " + *failure);
    co_return;
  }
  // The fetch is requested before the handler is registered; the service announces it later.
  const std::uint64_t fetch = config.fetchConfigs(UserAttributes{startScore}, AppAttributes{});
  if (MyMoreGamesHolder* alive = holder.get()) {
    alive->listenForConfigs();
  } else {
    config.onceFetchCompletes(fetch, [&engine](const ConfigResponse& response) { applyToProcess(engine, response); });
  }
  engine.log().info("Called");
}

Routine MyMoreGamesHolder::InitializeRemoteConfigAsync(RemoteConfigService& config,
                                                       std::optional<std::string>& failure) {
  const std::shared_ptr<const AsyncOperation> initialisation = config.initialize();
  while (!initialisation->done()) co_await Wait::nextFrame();
  if (initialisation->failed()) {
    failure = initialisation->error();
    co_return;
  }
  if (config.isSignedIn()) co_return;
  const std::shared_ptr<const AsyncOperation> signIn = config.signInAnonymously();
  while (!signIn->done()) co_await Wait::nextFrame();
  if (signIn->failed()) failure = signIn->error();
}

// What a fresh configuration leaves behind for the process when its holder is gone.
void MyMoreGamesHolder::applyToProcess(Engine& engine, const ConfigResponse& configResponse) {
  if (configResponse.requestOrigin != ConfigOrigin::Remote) return;
  const RemoteConfigService& config = engine.service<RemoteConfigService>();
  if (config.getBool("isPassedReview", false)) save(engine, Keys::passed, 1);
  isShowMoreGames = config.getBool("IsShowMoreGames", false);
  JsonText = config.getString("JsonText", "");
}

void MyMoreGamesHolder::listenForConfigs() {
  auto handler = [holder = Ref<MyMoreGamesHolder>(this)](const ConfigResponse& response) {
    if (MyMoreGamesHolder* alive = holder.get()) alive->RemoteConfigLoaded(response);
  };
  engine().service<RemoteConfigService>().addFetchCompletedHandler(*this, std::move(handler));
}

// Only a configuration fresh from the server is applied.
void MyMoreGamesHolder::RemoteConfigLoaded(const ConfigResponse& configResponse) {
  switch (configResponse.requestOrigin) {
    case ConfigOrigin::Default:
      log().info("no ser");
      return;
    case ConfigOrigin::Cached:
      log().info("no ser catched");
      return;
    case ConfigOrigin::Remote: {
      log().info("new ser");
      const RemoteConfigService& config = engine().service<RemoteConfigService>();
      isPassedReview = config.getBool("isPassedReview", false);
      isShowMoreGames = config.getBool("IsShowMoreGames", false);
      JsonText = config.getString("JsonText", "");
      UpdateUIStatue();
      return;
    }
  }
}

void MyMoreGamesHolder::UpdateUIStatue() {
  // Once passed, always passed: a later "false" neither clears the key nor hides the button.
  if (load(engine(), Keys::passed) != 0) {
    if (GameObject* button = leaderBoard.get()) button->setActive(true);
  } else if (isPassedReview) {
    save(engine(), Keys::passed, 1);
    if (GameObject* button = leaderBoard.get()) button->setActive(true);
  }

  // `called` is set before the list is looked for: a scene without one never hands off.
  if (!*isShowMoreGames || called) return;
  called = true;
  MyMoreGamesManger* list = engine().findObjectOfType<MyMoreGamesManger>();
  if (!list) return;
  list->LoadFormJson(*JsonText);
  log().info("calling more games");
}

}  // namespace esc
