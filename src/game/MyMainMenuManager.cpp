/*
 * Runs the main menu on the same saved lives, coins and frame rate that the level uses. Start
 * loads them and fills the labels; afterwards each change reads the store, saves the new count and
 * rewrites its labels, so the menu needs neither of the level's counter components.
 */
#include "game/MyMainMenuManager.h"

#include "game/CountLabels.h"
#include "savedkeys/SavedKeys.h"
#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"
#include "platform/ui/TextLabel.h"

namespace esc {

// Shared by all menus in the process and kept across scene loads, until the statics are reset.
Static<bool> MyMainMenuManager::isFirtstPlay{false};

void MyMainMenuManager::declare(Declaration<MyMainMenuManager>& d) {
  d.field("gameSceneName", &MyMainMenuManager::gameSceneName)
      .field("title", &MyMainMenuManager::title)
      .field("lifesHUDs", &MyMainMenuManager::lifesHUDs)
      .field("coinHuds", &MyMainMenuManager::coinHuds)
      .field("remainingLifes", &MyMainMenuManager::remainingLifes)
      .field("remainingCoins", &MyMainMenuManager::remainingCoins)
      .field("leaderBoard", &MyMainMenuManager::leaderBoard)
      .readOnly("isFirtstPlay", [](const MyMainMenuManager&) { return *isFirtstPlay; })
      .op("ChangeTitle", &MyMainMenuManager::ChangeTitle)
      .op("StartTheGame", &MyMainMenuManager::StartTheGame)
      .op("RemainingLifes", &MyMainMenuManager::RemainingLifes)
      .op("AddLifes", &MyMainMenuManager::AddLifes)
      .op("RemainingCoins", &MyMainMenuManager::RemainingCoins)
      .op("AddCoins", &MyMainMenuManager::AddCoins);
}

void MyMainMenuManager::awake() { engine().time().setTimeScale(1); }

void MyMainMenuManager::start() {
  // The same key that MySettingsManager::SetGameFps saves, so a rate chosen in the settings is in
  // force again from the first menu.
  engine().time().setTargetFrameRate(load(engine(), Keys::gameFps));
  remainingLifes = load(engine(), Keys::lifes);
  remainingCoins = load(engine(), Keys::coins);
  // The opening sequence spells the unlimited stock in mixed case; AddLifes writes capitals.
  showOnLabels(lifesHUDs, livesText(remainingLifes, "Infinite"));
  showOnLabels(coinHuds, std::to_string(remainingCoins));
  isFirtstPlay = true;
  // Only a saved 1 reveals the button. Nothing here hides it, so the scene has to start with it
  // inactive.
  if (load(engine(), Keys::passed) == 1) {
    if (GameObject* button = leaderBoard.get()) button->setActive(true);
  }
}

void MyMainMenuManager::ChangeTitle(std::string newtitle) {
  if (TextLabel* label = title.get()) label->setText(std::move(newtitle));
}

void MyMainMenuManager::StartTheGame() { engine().loadScene(gameSceneName); }

// Brings the member up to date without touching the labels, as RemainingCoins does.
int MyMainMenuManager::RemainingLifes() {
  remainingLifes = load(engine(), Keys::lifes);
  return remainingLifes;
}

void MyMainMenuManager::AddLifes(int amount) {
  remainingLifes = addWrapping(load(engine(), Keys::lifes), amount);
  save(engine(), Keys::lifes, remainingLifes);
  // Adding 1 to 9998 switches the labels to the word, and spending it again brings the number
  // back.
  showOnLabels(lifesHUDs, livesText(remainingLifes, "INFINITE"));
}

int MyMainMenuManager::RemainingCoins() {
  remainingCoins = load(engine(), Keys::coins);
  return remainingCoins;
}

// Coins show as plain numbers at any size, 9999 included.
void MyMainMenuManager::AddCoins(int amount) {
  remainingCoins = addWrapping(load(engine(), Keys::coins), amount);
  save(engine(), Keys::coins, remainingCoins);
  showOnLabels(coinHuds, std::to_string(remainingCoins));
}

}  // namespace esc
