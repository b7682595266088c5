#include "services/MyAdsSettings.h"

#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"
#include "platform/services/AdsService.h"

namespace esc {

namespace {

constexpr float showWaitSeconds = 0.2f;

// The truncating signed remainder of the counter by the frequency. A frequency of 0 leaves the
// counter itself, and -1 always divides, so neither a division by zero nor INT_MIN % -1 happens.
int frequencyRemainder(int counter, int frequency) {
  if (frequency == 0) return counter;
  if (frequency == -1) return 0;
  return counter % frequency;
}

}  // namespace

Static<float> MyAdsSettings::TimeWhenLastAdsShown{-30.0f};
Static<int> MyAdsSettings::Adsincrement{1};

void MyAdsSettings::declare(Declaration<MyAdsSettings>& d) {
  using A = MyAdsSettings;
  d.field("AdsIntervalTime", &A::AdsIntervalTime)
      .field("AdsFrequency", &A::AdsFrequency)
      .derived(
          "TimeWhenLastAdsShown", [](const A&) { return *TimeWhenLastAdsShown; },
          [](A&, float stamp) { TimeWhenLastAdsShown = stamp; })
      .derived(
          "Adsincrement", [](const A&) { return *Adsincrement; }, [](A&, int counter) { Adsincrement = counter; })
      .field("enableOnStart", &A::enableOnStart)
      .op("ShowInterstitialAds", &A::ShowInterstitialAds)
      .op("ShowInterstitialAdsAfterReview", &A::ShowInterstitialAdsAfterReview)
      .op("ShowRewardedVideo", &A::ShowRewardedVideo);
}

void MyAdsSettings::start() {
  engine().service<AdsService>().initialize();
  // The start-up request still sees the frequency set in the editor; every later one sees 1.
  if (enableOnStart) ShowInterstitialAds();
  AdsFrequency = 1;
}

void MyAdsSettings::ShowInterstitialAds() {
  if (!IsShowAdsReady()) return;
  if (frequencyRemainder(*Adsincrement, AdsFrequency) == 0) ShowAds(showWaitSeconds);
  // Wraps instead of overflowing after 2^31 requests.
  Adsincrement = static_cast<int>(static_cast<unsigned>(*Adsincrement) + 1u);
}

void MyAdsSettings::ShowInterstitialAdsAfterReview() {
  if (IsShowAdsReady()) ShowAds(showWaitSeconds);
}

void MyAdsSettings::ShowRewardedVideo() {
  AdsService& ads = engine().service<AdsService>();
  if (ads.isRewardedVideoAvailable()) {
    ads.showRewardedVideo(&MyAdsSettings::CompleteMethod);
  } else {
    ads.initialize();
  }
}

void MyAdsSettings::ShowAds(float wait) { startRoutine(ShowAdsRoutine(wait)); }

bool MyAdsSettings::IsShowAdsReady() {
  const double now = time().realtimeSinceStartup();
  if (now - static_cast<double>(*TimeWhenLastAdsShown) <= static_cast<double>(AdsIntervalTime)) return false;
  AdsService& ads = engine().service<AdsService>();
  if (ads.isInterstitialAvailable()) return true;
  ads.initialize();
  return false;
}

// The readiness test is not repeated after the wait.
Routine MyAdsSettings::ShowAdsRoutine(float wait) {
  co_await Wait::realSeconds(wait);
  // The closed-callback may come after this component is gone; it only needs the clock.
  const Time& clock = time();
  engine().service<AdsService>().showInterstitial([&clock] { InterstitialClosed(clock); });
  TimeWhenLastAdsShown = static_cast<float>(clock.realtimeSinceStartup());
}

void MyAdsSettings::InterstitialClosed(const Time& clock) {
  TimeWhenLastAdsShown = static_cast<float>(clock.realtimeSinceStartup());
}

// Watching this video grants nothing.
void MyAdsSettings::CompleteMethod(bool /*complet*/) {}

}  // namespace esc
