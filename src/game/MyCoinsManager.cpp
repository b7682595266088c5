/*
 * Keeps the coin count in the save store, with the member and the labels as copies of it.
 */
#include "game/MyCoinsManager.h"

#include "game/CountLabels.h"
#include "savedkeys/SavedKeys.h"
#include "platform/reflect/Declaration.h"
#include "platform/ui/TextLabel.h"

#include <string>

namespace esc {

void MyCoinsManager::declare(Declaration<MyCoinsManager>& d) {
  d.field("remainingCoins", &MyCoinsManager::remainingCoins)
      .field("coinsHUDs", &MyCoinsManager::coinsHUDs)
      .op("RemainingCoins", &MyCoinsManager::RemainingCoins)
      .op("AddCoins", &MyCoinsManager::AddCoins);
}

void MyCoinsManager::start() {
  remainingCoins = load(engine(), Keys::coins);
  showOnLabels(coinsHUDs, std::to_string(remainingCoins));
}

// Refreshes the member but leaves the labels alone.
int MyCoinsManager::RemainingCoins() {
  remainingCoins = load(engine(), Keys::coins);
  return remainingCoins;
}

void MyCoinsManager::AddCoins(int amount) {
  // Starts from the saved count, not the member: with 10 saved and a stale 7 in the member, adding
  // -3 saves 7.
  remainingCoins = addWrapping(load(engine(), Keys::coins), amount);
  save(engine(), Keys::coins, remainingCoins);
  showOnLabels(coinsHUDs, std::to_string(remainingCoins));
}

}  // namespace esc
