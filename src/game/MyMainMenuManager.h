#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Statics.h"
#include "platform/scene/Component.h"

#include <string>
#include <vector>

namespace esc {

template <class T>
class Declaration;
class GameObject;
class TextLabel;

// The main menu: applies the saved frame-rate cap, shows lives and coins on its own labels with
// the level counters' rules, reveals the leaderboard button once the review gate is passed, and
// starts the level. Every operation is bound to a button or an event.
class MyMainMenuManager : public Component {
public:
  static constexpr std::string_view typeName = "MyMainMenuManager";
  static void declare(Declaration<MyMainMenuManager>& d);

  void ChangeTitle(std::string newtitle);
  void StartTheGame();
  int RemainingLifes();
  void AddLifes(int amount);
  int RemainingCoins();
  void AddCoins(int amount);

  // The time scale survives scene loads, so a level left while paused must not pause the menu.
  void awake() override;
  void start() override;

  std::string gameSceneName = "TheGame";
  Ref<TextLabel> title;
  std::vector<Ref<TextLabel>> lifesHUDs;
  std::vector<Ref<TextLabel>> coinHuds;
  int remainingLifes = 0;
  int remainingCoins = 0;
  Ref<GameObject> leaderBoard;
  // Set the first time any main menu starts in this process; nothing reads or clears it.
  static Static<bool> isFirtstPlay;
};

}  // namespace esc
