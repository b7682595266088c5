/*
 * Checks the screens drawn for ads and leaderboards by driving the host's services and engine,
 * then asking ServiceScreens for its close button and its text. Time passes only through frames(),
 * so the waits are exact and need no real delay. The fixture resets the statics before it builds
 * the host and again after the host is gone, so that no test sees another's state.
 */
#include "app/GameSetup.h"
#include "app/ServiceScreens.h"
#include "platform/core/Statics.h"
#include "platform/graphics/RenderSnapshot.h"
#include "platform/host/Host.h"
#include "platform/scene/Engine.h"
#include "platform/services/AdsService.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace esc {
namespace {

class ServiceScreensTest : public ::testing::Test {
protected:
  ServiceScreensTest() {
    Statics::resetAll();
    host = makeGameHost({});
    screens = std::make_unique<ServiceScreens>(*host);
    host->engine().screen() = screen;
  }
  ~ServiceScreensTest() override {
    // The screens were built on the host, so they have to go before it does.
    screens.reset();
    host.reset();
    Statics::resetAll();
  }

  // Runs frames of `seconds` of real time each, `count` times.
  void frames(double seconds, int count) {
    for (int i = 0; i < count; ++i) host->engine().runFrame(seconds);
  }

  // Draws into an empty snapshot of the screen's size, so the text returned comes from the service
  // screens alone.
  std::string drawnText() {
    RenderSnapshot frame;
    frame.width = screen.width;
    frame.height = screen.height;
    screens->addTo(frame);
    return frame.uiText;
  }

  Screen screen{1280, 720};
  std::unique_ptr<Host> host;
  std::unique_ptr<ServiceScreens> screens;
};

TEST_F(ServiceScreensTest, AnInterstitialOffersItsCloseButtonOnlyAfterItsDelay) {
  AdsService& ads = host->ads();
  ads.setReady(AdsService::Kind::Interstitial, true);
  int closed = 0;
  ads.showInterstitial([&] { ++closed; });
  // Two half-second frames make 1 s; with two seconds still to wait, the delay is 3 s. Four more
  // frames below reach it exactly.
  frames(0.5, 2);
  EXPECT_FALSE(screens->closeButton(screen));
  EXPECT_FALSE(screens->close());
  EXPECT_NE(drawnText().find('2'), std::string::npos) << "two seconds still to wait";

  frames(0.5, 4);
  const std::optional<UiRect> button = screens->closeButton(screen);
  ASSERT_TRUE(button);
  // y grows upwards here, so the top-right corner means large values of both: beyond 1152 and 612
  // on a 1280 by 720 screen.
  EXPECT_GT(button->center().x, screen.width * 0.9f) << "in the top-right corner";
  EXPECT_GT(button->center().y, screen.height * 0.85f);
  EXPECT_TRUE(screens->close());
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(ads.showing(), AdsService::Showing::None);
  EXPECT_EQ(drawnText(), "");
}

TEST_F(ServiceScreensTest, ARewardedVideoCountsDownAndEndsWatchedOnceItsTimeIsUp) {
  AdsService& ads = host->ads();
  ads.setReady(AdsService::Kind::Rewarded, true);
  std::vector<bool> results;
  ads.showRewardedVideo([&](bool watched) { results.push_back(watched); });
  // After 4 s the text shows 6 s left of 10. The six frames further down use these up, and the
  // update() after them delivers the result.
  frames(1, 4);
  screens->update();
  EXPECT_TRUE(results.empty());
  EXPECT_FALSE(screens->closeButton(screen)) << "a rewarded video has no close button";
  EXPECT_NE(drawnText().find("Reward in 6 s"), std::string::npos);
  frames(1, 6);
  screens->update();
  EXPECT_EQ(results, std::vector<bool>{true});
}

TEST_F(ServiceScreensTest, TheLeaderboardsListEveryBoardWithItsBestAndClose) {
  GameServicesClient& services = host->gameServices();
  services.defineLeaderboard({"Stage", "Highest stage", ScoreOrder::HigherIsBetter});
  services.defineLeaderboard({"Time", "Best time", ScoreOrder::LowerIsBetter});
  services.setSignedIn(true);
  services.submitScore(4, "Stage");
  services.showLeaderboards();
  const std::string shown = drawnText();
  // "Time" has no score submitted, so an en dash stands in for its best.
  for (const char* part : {"Leaderboards", "Highest stage", "4", "Best time", "\u2013"}) {
    EXPECT_NE(shown.find(part), std::string::npos) << part;
  }
  ASSERT_TRUE(screens->closeButton(screen));
  EXPECT_TRUE(screens->close());
  EXPECT_FALSE(services.leaderboardsOnScreen());
  EXPECT_EQ(drawnText(), "");
}

}  // namespace
}  // namespace esc
