#pragma once

#include "platform/core/Statics.h"
#include "platform/scene/Component.h"

namespace esc {

template <class T>
class Declaration;
class Time;

// Paces full-screen interstitials by real time and a process-wide request counter, and offers a
// rewarded video that grants nothing. Bound to buttons and scene events; it may also ask for one
// interstitial when it starts.
class MyAdsSettings : public Component {
public:
  static constexpr std::string_view typeName = "MyAdsSettings";
  static void declare(Declaration<MyAdsSettings>& d);

  void ShowInterstitialAds();
  void ShowInterstitialAdsAfterReview();
  void ShowRewardedVideo();

  void start() override;

  float AdsIntervalTime = 10;
  int AdsFrequency = 1;
  // Real seconds since the application started, when the last interstitial was requested or closed.
  static Static<float> TimeWhenLastAdsShown;
  // Interstitial requests that passed the readiness test, shared by every instance.
  static Static<int> Adsincrement;
  bool enableOnStart = false;

private:
  void ShowAds(float wait);
  bool IsShowAdsReady();
  Routine ShowAdsRoutine(float wait);
  static void InterstitialClosed(const Time& clock);
  static void CompleteMethod(bool complet);
};

}  // namespace esc
