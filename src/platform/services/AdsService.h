#pragma once

#include "platform/services/ServiceMode.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace esc {

class Log;

// One of our own full-screen house ads.
struct HouseAd {
  std::string title;
  std::string url;  // opened when the player taps the ad; may be empty
};

// Interstitials and rewarded videos. In Local mode initialise() starts loading one ad of each
// kind, ready `loadSeconds` of real time later, and each show starts loading the next one;
// repeated initialise() calls while loading or loaded change nothing. In Scripted mode nothing
// loads by itself: availability is what setReady() says, and a show does not use it up.
//
// Ads on screen queue up: close() dismisses the oldest interstitial on screen and runs its
// closed-callback; finish() ends the oldest rewarded video and runs its completion callback.
// Callbacks run on the main thread, inside close()/finish() or the frame's update().
class AdsService {
public:
  enum class Kind { Interstitial, Rewarded };
  enum class Showing { None, Interstitial, Rewarded };

  // An interstitial can be closed this long after it came up; a rewarded video runs this long
  // (the window finishes it, watched to its end, once it has).
  static constexpr double closeDelaySeconds = 3;
  static constexpr double rewardedSeconds = 10;

  AdsService(Log& log, ServiceMode mode);

  void initialize();
  bool isInterstitialAvailable() const;
  // Ignored, with a log line, when none is available; the callback then never runs.
  void showInterstitial(std::function<void()> closed);
  bool isRewardedVideoAvailable() const;
  void showRewardedVideo(std::function<void(bool watchedToEnd)> completed);

  // What the screen shows now, for the window and the demo.
  Showing showing() const;
  const HouseAd* adOnScreen() const;
  // How long, in real seconds, the ad in front has been on screen; 0 with none.
  double secondsOnScreen() const;
  // Whether the interstitial in front may be closed by the player yet.
  bool closable() const;
  void close();
  void finish(bool watchedToEnd);

  // The frame loop's hook: loads that are due complete.
  void update(double realNow);

  // Scripted control and counts since the start.
  void setReady(Kind kind, bool ready);
  int interstitialsShown() const { return interstitialsShown_; }
  int rewardedShown() const { return rewardedShown_; }
  int initializations() const { return initializations_; }

  void setHouseAds(std::vector<HouseAd> ads);
  void setLoadSeconds(double seconds) { loadSeconds_ = seconds; }

private:
  struct Slot {
    bool ready = false;
    bool loading = false;
    double readyAt = 0;
  };
  struct OnScreen {
    Kind kind;
    double shownAt;
    HouseAd ad;
    std::function<void()> closed;
    std::function<void(bool)> completed;
  };

  Slot& slot(Kind kind) { return kind == Kind::Interstitial ? interstitial_ : rewarded_; }
  const Slot& slot(Kind kind) const { return kind == Kind::Interstitial ? interstitial_ : rewarded_; }
  void startLoading(Kind kind);
  HouseAd nextHouseAd();

  Log& log_;
  ServiceMode mode_;
  double now_ = 0;
  double loadSeconds_ = 1.0;
  Slot interstitial_, rewarded_;
  std::deque<OnScreen> onScreen_;
  std::vector<HouseAd> houseAds_;
  std::size_t nextAd_ = 0;
  int interstitialsShown_ = 0;
  int rewardedShown_ = 0;
  int initializations_ = 0;
};

}  // namespace esc
