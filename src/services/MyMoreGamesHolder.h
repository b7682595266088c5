#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Statics.h"
#include "platform/scene/Component.h"

#include <optional>
#include <string>

namespace esc {

template <class T>
class Declaration;
class Engine;
class GameObject;
class RemoteConfigService;
struct ConfigResponse;

// Fetches the remote configuration when it starts and applies a fresh one: the review gate
// unlocks `leaderBoard` for good (preference "PASSED"), and the more-games switch and JSON text
// are kept for the whole process and handed once to the scene's more-games list.
class MyMoreGamesHolder : public Component {
public:
  static constexpr std::string_view typeName = "MyMoreGamesHolder";
  static void declare(Declaration<MyMoreGamesHolder>& d);

  // A second fetch; every registration hears each later completion once.
  void FetchConfigs();
  // Kept for the buttons bound to it; it does nothing.
  void RestartMoreGames() {}

  void start() override;

  bool isPassedReview = false;
  static Static<bool> isShowMoreGames;
  static Static<std::string> JsonText;
  Ref<GameObject> leaderBoard;
  bool called = false;

private:
  // An asynchronous start, not a routine of this component: it goes on while the object is
  // inactive, and past its destruction (see the .cpp).
  static Routine StartSequence(Engine& engine, Ref<MyMoreGamesHolder> holder);
  // Ends with `failure` holding the error text when initialisation or sign-in failed.
  static Routine InitializeRemoteConfigAsync(RemoteConfigService& config, std::optional<std::string>& failure);
  static void applyToProcess(Engine& engine, const ConfigResponse& configResponse);
  void listenForConfigs();
  void RemoteConfigLoaded(const ConfigResponse& configResponse);
  void UpdateUIStatue();
};

}  // namespace esc
