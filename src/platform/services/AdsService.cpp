/*
 * Simulates full-screen ads with one loading slot per kind and a single queue of ads on screen. A
 * show needs a ready slot, adds an entry to the queue and, in Local mode, starts the next load at
 * once. Time moves only through update(), and both load and display times are measured against the
 * clock it sets. The front of the queue decides what is displayed, while close() and finish() each
 * take the oldest entry of their own kind, wherever it stands.
 */
#include "platform/services/AdsService.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <utility>

namespace esc {

namespace {

// Shown when the game's settings name no house ads of their own.
const std::vector<HouseAd>& builtInHouseAds() {
  static const std::vector<HouseAd> ads = {
      {"Escapade: more stages every week", ""},
      {"Escapade: can you beat your best time?", ""},
      {"Escapade: tell a friend about the game", ""},
  };
  return ads;
}

// Loads end within this much of their due time, as the engine's own waits do.
constexpr double dueTolerance = 1e-6;

}  // namespace

AdsService::AdsService(Log& log, ServiceMode mode) : log_(log), mode_(mode) {}

void AdsService::initialize() {
  ++initializations_;
  if (mode_ != ServiceMode::Local) return;
  for (Kind kind : {Kind::Interstitial, Kind::Rewarded}) {
    const Slot& s = slot(kind);
    if (!s.ready && !s.loading) startLoading(kind);
  }
}

bool AdsService::isInterstitialAvailable() const { return slot(Kind::Interstitial).ready; }

bool AdsService::isRewardedVideoAvailable() const { return slot(Kind::Rewarded).ready; }

void AdsService::showInterstitial(std::function<void()> closed) {
  if (!isInterstitialAvailable()) {
    log_.info("AdsService: no interstitial is loaded; the show request is ignored");
    return;
  }
  ++interstitialsShown_;
  onScreen_.push_back({Kind::Interstitial, now_, nextHouseAd(), std::move(closed), {}});
  // This also clears the ready flag, so in Local mode a second show is refused until the new load
  // is done.
  if (mode_ == ServiceMode::Local) startLoading(Kind::Interstitial);
}

void AdsService::showRewardedVideo(std::function<void(bool watchedToEnd)> completed) {
  if (!isRewardedVideoAvailable()) {
    log_.info("AdsService: no rewarded video is loaded; the show request is ignored");
    return;
  }
  ++rewardedShown_;
  onScreen_.push_back({Kind::Rewarded, now_, nextHouseAd(), {}, std::move(completed)});
  if (mode_ == ServiceMode::Local) startLoading(Kind::Rewarded);
}

AdsService::Showing AdsService::showing() const {
  if (onScreen_.empty()) return Showing::None;
  return onScreen_.front().kind == Kind::Interstitial ? Showing::Interstitial : Showing::Rewarded;
}

const HouseAd* AdsService::adOnScreen() const { return onScreen_.empty() ? nullptr : &onScreen_.front().ad; }

double AdsService::secondsOnScreen() const { return onScreen_.empty() ? 0 : std::max(0.0, now_ - onScreen_.front().shownAt); }

bool AdsService::closable() const {
  // An interstitial waiting behind a rewarded video is not closable, as only the front counts. The
  // tolerance lets 2.9999995 seconds pass for 3. close() does not check this itself.
  return showing() == Showing::Interstitial && secondsOnScreen() + dueTolerance >= closeDelaySeconds;
}

// The entry leaves the queue before its callback runs, so that the callback may show the next ad.
void AdsService::close() {
  const auto it = std::find_if(onScreen_.begin(), onScreen_.end(),
                               [](const OnScreen& ad) { return ad.kind == Kind::Interstitial; });
  if (it == onScreen_.end()) {
    log_.info("AdsService: no interstitial is on screen; nothing to close");
    return;
  }
  std::function<void()> closed = std::move(it->closed);
  onScreen_.erase(it);
  if (closed) closed();
}

void AdsService::finish(bool watchedToEnd) {
  const auto it =
      std::find_if(onScreen_.begin(), onScreen_.end(), [](const OnScreen& ad) { return ad.kind == Kind::Rewarded; });
  if (it == onScreen_.end()) {
    log_.info("AdsService: no rewarded video is on screen; nothing to finish");
    return;
  }
  // Moved out first, because erasing the entry destroys the callback it holds.
  std::function<void(bool)> completed = std::move(it->completed);
  onScreen_.erase(it);
  if (completed) completed(watchedToEnd);
}

void AdsService::update(double realNow) {
  now_ = realNow;
  for (Kind kind : {Kind::Interstitial, Kind::Rewarded}) {
    Slot& s = slot(kind);
    // A load started at 10 with a one-second wait is due at 11, and an update at 10.9999995
    // already completes it.
    if (s.loading && now_ + dueTolerance >= s.readyAt) {
      s.loading = false;
      s.ready = true;
    }
  }
}

void AdsService::setReady(Kind kind, bool ready) {
  Slot& s = slot(kind);
  s.ready = ready;
  // Ends a load in progress, so that a later update() cannot overturn the value set here.
  s.loading = false;
}

void AdsService::setHouseAds(std::vector<HouseAd> ads) {
  houseAds_ = std::move(ads);
  nextAd_ = 0;
}

void AdsService::startLoading(Kind kind) {
  Slot& s = slot(kind);
  s.ready = false;
  s.loading = true;
  s.readyAt = now_ + loadSeconds_;
}

HouseAd AdsService::nextHouseAd() {
  // One of the two lists always has entries, so the modulo never divides by zero. Both kinds of ad
  // share the counter: with three ads, successive shows take entries 0, 1, 2 and 0 again. The ad
  // is returned as a copy, so replacing the list leaves those on screen alone.
  const std::vector<HouseAd>& ads = houseAds_.empty() ? builtInHouseAds() : houseAds_;
  return ads[nextAd_++ % ads.size()];
}

}  // namespace esc
