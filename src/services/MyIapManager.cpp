/*
 * Sells life packs for coins and pays out coins or lives for watched videos. Each pack button
 * passes an index to BuyLifesPack, which reads the price and the reward at that index from
 * parallel arrays, so these and the labels must keep the same order. Each video button hands
 * WatchVideo a completion method, and the reward is added only when the ads service later calls
 * back with true.
 */
#include "services/MyIapManager.h"

#include "game/MyCoinsManager.h"
#include "game/MyLifeManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"
#include "platform/services/AdsService.h"
#include "platform/ui/TextLabel.h"

#include <cmath>
#include <limits>
#include <string>

namespace esc {

namespace {

// The coins a price takes: the price truncated toward zero, negated; kept within int so that a
// misconfigured price cannot overflow the conversion.
int coinsTakenFor(float price) {
  const double taken = -std::trunc(static_cast<double>(price));
  // A price of -3e9 gives 3e9, past the int range, and is held at 2147483647. Large positive
  // prices are stopped earlier, by the comparison with the coins in BuyLifesPack.
  if (taken >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(taken);
}

}  // namespace

void MyIapManager::declare(Declaration<MyIapManager>& d) {
  using S = MyIapManager;
  d.field("myCoinsManager", &S::myCoinsManager)
      .field("vrCoinsReward", &S::vrCoinsReward)
      .field("coinsPurchasedSFX", &S::coinsPurchasedSFX)
      .field("myLifeManager", &S::myLifeManager)
      .field("vrLifesReward", &S::vrLifesReward)
      .field("lifePurchasedSFX", &S::lifePurchasedSFX)
      .field("LifesPrices", &S::LifesPrices)
      .field("lifesReward", &S::lifesReward)
      .field("LifesRewardsLabels", &S::LifesRewardsLabels)
      .field("mainAS", &S::mainAS)
      .field("failedSFX", &S::failedSFX)
      .op("BuyLifesPack1", &S::BuyLifesPack1)
      .op("BuyLifesPack2", &S::BuyLifesPack2)
      .op("WatchVRcoins", &S::WatchVRcoins)
      .op("WatchVRlifes", &S::WatchVRlifes);
}

void MyIapManager::start() {
  for (std::size_t i = 0; i < LifesPrices.size(); ++i) {
    // Both lookups run before the test, so a missing reward and a missing label each get their own
    // log line. The other packs are still labelled.
    std::optional<int> reward = entry(lifesReward, i, "lifesReward");
    std::optional<Ref<TextLabel>> label = entry(LifesRewardsLabels, i, "LifesRewardsLabels");
    if (!reward || !label) continue;
    if (TextLabel* shown = label->get()) shown->setText("x " + std::to_string(*reward));
  }
}

void MyIapManager::BuyLifesPack1() { BuyLifesPack(0); }

void MyIapManager::BuyLifesPack2() { BuyLifesPack(1); }

void MyIapManager::WatchVRcoins() { WatchVideo(&MyIapManager::CompleteMethod); }

void MyIapManager::WatchVRlifes() { WatchVideo(&MyIapManager::CompleteMethod2); }

void MyIapManager::BuyLifesPack(std::size_t pack) {
  std::optional<float> price = entry(LifesPrices, pack, "LifesPrices");
  std::optional<int> lives = entry(lifesReward, pack, "lifesReward");
  if (!price || !lives) return;
  // Both managers are resolved before anything changes, so lives are not added when there is no
  // coin counter to charge.
  MyCoinsManager* coins = myCoinsManager.get();
  MyLifeManager* lifeCounter = myLifeManager.get();
  if (!coins || !lifeCounter) {
    log().info("MyIapManager on \"" + gameObject().path() + "\": the shop needs both myCoinsManager and myLifeManager");
    return;
  }
  // Prices may have fractions while coins are whole: the test is in floating point.
  if (*price <= static_cast<float>(coins->RemainingCoins())) {
    play(lifePurchasedSFX);
    lifeCounter->AddLifes(*lives);
    // At a price of 10.5, 10 coins are too few; 11 coins pass the test and 10 are taken.
    coins->AddCoins(coinsTakenFor(*price));
  } else {
    play(failedSFX);
  }
}

void MyIapManager::CompleteMethod(bool complet) {
  // A video that ends with false gives neither sound nor reward.
  if (!complet) return;
  play(coinsPurchasedSFX);
  if (MyCoinsManager* coins = myCoinsManager.get()) coins->AddCoins(vrCoinsReward);
}

void MyIapManager::CompleteMethod2(bool complet) {
  if (!complet) return;
  play(lifePurchasedSFX);
  if (MyLifeManager* lives = myLifeManager.get()) lives->AddLifes(vrLifesReward);
}

void MyIapManager::WatchVideo(void (MyIapManager::*completed)(bool)) {
  AdsService& ads = engine().service<AdsService>();
  // With no video ready, the press only asks the service to initialise; it is not remembered, so
  // the player has to press again.
  if (!ads.isRewardedVideoAvailable()) {
    ads.initialize();
    return;
  }
  // The video may end after the shop has gone; then nothing is paid.
  ads.showRewardedVideo([shop = Ref<MyIapManager>(this), completed](bool complet) {
    if (MyIapManager* alive = shop.get()) (alive->*completed)(complet);
  });
}

void MyIapManager::play(const AudioClip& clip) {
  if (AudioSource* source = mainAS.get()) source->PlayOneShot(clip);
}

template <class T>
std::optional<T> MyIapManager::entry(const std::vector<T>& array, std::size_t index, std::string_view arrayName) {
  // The entry is returned by value, so the caller's copy does not depend on the array afterwards.
  if (index < array.size()) return array[index];
  log().info("MyIapManager on \"" + gameObject().path() + "\": " + std::string(arrayName) + " has no entry " +
             std::to_string(index));
  return std::nullopt;
}

}  // namespace esc
