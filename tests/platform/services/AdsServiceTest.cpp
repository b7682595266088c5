/*
 * Drives the advertisement service in its two modes, without any real ads. In Scripted mode the
 * test decides what is available through setReady() and a show uses nothing up, while in Local
 * mode ads load by the clock passed to update() and each show spends one. In both, a screen stays
 * up until close() ends an interstitial or finish() ends a rewarded video, and that call runs the
 * callback given at the show. Requests that cannot be met leave the state alone and write a log
 * line.
 */
#include "platform/services/AdsService.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace esc {
namespace {

using Kind = AdsService::Kind;
using Showing = AdsService::Showing;

// Matches the whole text and ignores the level, so a reworded message makes the count 0.
int linesWith(const Log& log, const std::string& text) {
  return static_cast<int>(std::count_if(log.lines().begin(), log.lines().end(),
                                        [&](const LogLine& line) { return line.text == text; }));
}

TEST(AdsServiceScripted, AvailabilityIsWhatSetReadySaysAndAShowDoesNotUseItUp) {
  Log log;
  AdsService ads(log, ServiceMode::Scripted);
  ads.initialize();
  // Time alone makes nothing available in this mode, however much of it passes.
  ads.update(100);
  EXPECT_FALSE(ads.isInterstitialAvailable());
  EXPECT_FALSE(ads.isRewardedVideoAvailable());

  ads.setReady(Kind::Interstitial, true);
  EXPECT_TRUE(ads.isInterstitialAvailable());
  EXPECT_FALSE(ads.isRewardedVideoAvailable());
  ads.showInterstitial([] {});
  // Queues behind the first, which is still on screen. Both count as shown from the request on,
  // without a close in between.
  ads.showInterstitial([] {});
  EXPECT_TRUE(ads.isInterstitialAvailable());
  EXPECT_EQ(ads.interstitialsShown(), 2);

  ads.setReady(Kind::Interstitial, false);
  ads.update(200);
  EXPECT_FALSE(ads.isInterstitialAvailable());
}

TEST(AdsServiceScripted, AShowWithNothingLoadedIsIgnoredWithALine) {
  Log log;
  AdsService ads(log, ServiceMode::Scripted);
  bool called = false;
  ads.showInterstitial([&] { called = true; });
  ads.showRewardedVideo([&](bool) { called = true; });
  // Ending a screen that is not there is ignored in the same way as a show without an ad, with one
  // line for each call.
  ads.close();
  ads.finish(true);

  EXPECT_FALSE(called);
  EXPECT_EQ(ads.showing(), Showing::None);
  EXPECT_EQ(ads.adOnScreen(), nullptr);
  EXPECT_EQ(ads.interstitialsShown(), 0);
  EXPECT_EQ(ads.rewardedShown(), 0);
  EXPECT_EQ(linesWith(log, "AdsService: no interstitial is loaded; the show request is ignored"), 1);
  EXPECT_EQ(linesWith(log, "AdsService: no rewarded video is loaded; the show request is ignored"), 1);
  EXPECT_EQ(linesWith(log, "AdsService: no interstitial is on screen; nothing to close"), 1);
  EXPECT_EQ(linesWith(log, "AdsService: no rewarded video is on screen; nothing to finish"), 1);
}

TEST(AdsServiceScripted, EveryInitialisationIsCounted) {
  Log log;
  AdsService ads(log, ServiceMode::Scripted);
  for (int i = 0; i < 3; ++i) ads.initialize();
  EXPECT_EQ(ads.initializations(), 3);
}

// Screens queue behind the one showing; close() and finish() take the oldest of their kind.
TEST(AdsServiceScripted, QueuedScreensEndInOrderWithTheirCallbacks) {
  Log log;
  AdsService ads(log, ServiceMode::Scripted);
  ads.setReady(Kind::Interstitial, true);
  ads.setReady(Kind::Rewarded, true);
  std::vector<std::string> calls;
  ads.showInterstitial([&] { calls.push_back("first closed"); });
  ads.showRewardedVideo([&](bool watched) { calls.push_back(watched ? "video watched" : "video skipped"); });
  ads.showInterstitial([&] { calls.push_back("second closed"); });
  ads.showRewardedVideo([&](bool watched) { calls.push_back(watched ? "video watched" : "video skipped"); });
  EXPECT_EQ(ads.showing(), Showing::Interstitial);
  EXPECT_EQ(ads.rewardedShown(), 2);

  ads.close();
  EXPECT_EQ(ads.showing(), Showing::Rewarded);
  ads.finish(false);
  EXPECT_EQ(ads.showing(), Showing::Interstitial);
  // Takes the second video from behind the interstitial on screen, so what is showing does not
  // change. The queue went from interstitial, video, interstitial, video to the second
  // interstitial alone.
  ads.finish(true);
  EXPECT_EQ(ads.showing(), Showing::Interstitial);
  ads.close();
  EXPECT_EQ(ads.showing(), Showing::None);
  EXPECT_EQ(calls, (std::vector<std::string>{"first closed", "video skipped", "video watched", "second closed"}));
}

TEST(AdsServiceScripted, AClosedCallbackMayShowTheNextAd) {
  Log log;
  AdsService ads(log, ServiceMode::Scripted);
  ads.setReady(Kind::Interstitial, true);
  int closes = 0;
  ads.showInterstitial([&] {
    ++closes;
    // Requested while close() is still running the outer callback. The new screen must survive
    // that call and wait for a close of its own, which brings closes to 2.
    ads.showInterstitial([&] { ++closes; });
  });
  ads.close();
  EXPECT_EQ(ads.showing(), Showing::Interstitial);
  ads.close();
  EXPECT_EQ(closes, 2);
  EXPECT_EQ(ads.showing(), Showing::None);
  EXPECT_EQ(ads.interstitialsShown(), 2);
}

TEST(AdsServiceScripted, HouseAdsTakeTurnsAndBuiltInOnesStandInForNone) {
  Log log;
  AdsService ads(log, ServiceMode::Scripted);
  ads.setReady(Kind::Interstitial, true);
  // An empty callback is allowed, and close() must cope with having nothing to call.
  ads.showInterstitial({});
  ASSERT_NE(ads.adOnScreen(), nullptr);
  EXPECT_FALSE(ads.adOnScreen()->title.empty());
  ads.close();

  ads.setHouseAds({{"One", "https://example.org/one"}, {"Two", ""}});
  std::vector<std::string> titles;
  for (int i = 0; i < 3; ++i) {
    ads.showInterstitial({});
    // Read before close(), since adOnScreen() is null once nothing is showing.
    titles.push_back(ads.adOnScreen()->title);
    ads.close();
  }
  // Three shows over two ads wrap round to the first. The built-in ad shown earlier did not use up
  // a turn.
  EXPECT_EQ(titles, (std::vector<std::string>{"One", "Two", "One"}));
}

class AdsServiceLocal : public ::testing::Test {
protected:
  AdsServiceLocal() { ads.setLoadSeconds(1.0); }

  Log log;
  // Declared after log, which it is given when it is constructed.
  AdsService ads{log, ServiceMode::Local};
};

TEST_F(AdsServiceLocal, NothingLoadsBeforeInitialisation) {
  // Well past the load time of 1 second, yet the clock for loading starts only with initialize().
  ads.update(10);
  EXPECT_FALSE(ads.isInterstitialAvailable());
  EXPECT_FALSE(ads.isRewardedVideoAvailable());
}

TEST_F(AdsServiceLocal, ReadyLoadSecondsAfterInitialisationAndRepeatsDoNotPostponeIt) {
  ads.update(2.0);
  ads.initialize();
  ads.update(2.5);
  // Loading began at 2.0 and is due at 3.0. If this repeat started it afresh, the ads would be due
  // at 3.5 and the checks at 3.0 would fail. The times given to update() are points on a clock,
  // not steps.
  ads.initialize();
  ads.update(2.9);
  EXPECT_FALSE(ads.isInterstitialAvailable());
  EXPECT_FALSE(ads.isRewardedVideoAvailable());
  ads.update(3.0);
  EXPECT_TRUE(ads.isInterstitialAvailable());
  EXPECT_TRUE(ads.isRewardedVideoAvailable());
  EXPECT_EQ(ads.initializations(), 2);
}

TEST_F(AdsServiceLocal, AShowUsesUpTheAdAndTheNextOneLoads) {
  ads.initialize();
  ads.update(1.0);
  ads.showInterstitial({});
  EXPECT_FALSE(ads.isInterstitialAvailable());
  EXPECT_TRUE(ads.isRewardedVideoAvailable());
  // Ignored, because the only loaded interstitial went to the show before it, so the count stays
  // at 1.
  ads.showInterstitial({});
  EXPECT_EQ(ads.interstitialsShown(), 1);

  // The replacement starts loading at the show, at 1.0, and is therefore missing at 1.5 and ready
  // at 2.0.
  ads.update(1.5);
  EXPECT_FALSE(ads.isInterstitialAvailable());
  ads.update(2.0);
  EXPECT_TRUE(ads.isInterstitialAvailable());
}

TEST_F(AdsServiceLocal, ARewardedVideoCompletesOnlyThroughFinish) {
  ads.initialize();
  ads.update(1.0);
  std::vector<bool> results;
  ads.showRewardedVideo([&](bool watched) { results.push_back(watched); });
  // Neither time nor close() ends a rewarded video, so a reward cannot come from waiting or from
  // the wrong call.
  ads.update(100);
  ads.close();
  EXPECT_TRUE(results.empty());
  EXPECT_EQ(ads.showing(), Showing::Rewarded);
  ads.finish(true);
  EXPECT_EQ(results, std::vector<bool>{true});
}

}  // namespace
}  // namespace esc
