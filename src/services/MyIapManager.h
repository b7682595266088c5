#pragma once

#include "platform/core/Assets.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace esc {

template <class T>
class Declaration;
class AudioSource;
class MyCoinsManager;
class MyLifeManager;
class TextLabel;

// The shop: two life packs bought with coins, and rewarded videos that pay coins or lives.
// Outcomes are told by one-shot sounds only.
class MyIapManager : public Component {
public:
  static constexpr std::string_view typeName = "MyIapManager";
  static void declare(Declaration<MyIapManager>& d);

  void BuyLifesPack1();
  void BuyLifesPack2();
  void WatchVRcoins();
  void WatchVRlifes();

  void start() override;

  Ref<MyCoinsManager> myCoinsManager;
  int vrCoinsReward = 10;
  AudioClip coinsPurchasedSFX;
  Ref<MyLifeManager> myLifeManager;
  int vrLifesReward = 3;
  AudioClip lifePurchasedSFX;
  std::vector<float> LifesPrices;
  std::vector<int> lifesReward;
  std::vector<Ref<TextLabel>> LifesRewardsLabels;
  Ref<AudioSource> mainAS;
  AudioClip failedSFX;

private:
  void BuyLifesPack(std::size_t pack);
  void CompleteMethod(bool complet);
  void CompleteMethod2(bool complet);
  // Shows a rewarded video whose completion reaches `completed` on this shop, if it still exists.
  void WatchVideo(void (MyIapManager::*completed)(bool));
  void play(const AudioClip& clip);
  // The array's entry, or nullopt after a log line naming the array when it is too short.
  template <class T>
  std::optional<T> entry(const std::vector<T>& array, std::size_t index, std::string_view arrayName);
};

}  // namespace esc
