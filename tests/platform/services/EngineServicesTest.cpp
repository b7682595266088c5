/*
 * Checks that an Engine wires up its services: which mode they start in, that runFrame() gives
 * them their turn, and that scores go to the engine's save database. The tests reach the services
 * only through the engine and advance them only by whole frames. Single services have tests of
 * their own for their finer rules.
 */
#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"
#include "platform/services/AdsService.h"
#include "platform/services/GameServicesClient.h"
#include "platform/services/RemoteConfigService.h"
#include "platform/store/SaveStore.h"

#include <gtest/gtest.h>

#include <vector>

namespace esc {
namespace {

// Does nothing itself and serves as the component on whose behalf a fetch handler is registered.
class ServiceUser : public Component {
public:
  static constexpr std::string_view typeName = "ServiceUserTest";
};

constexpr double frame = 1.0 / 60;

TEST(EngineServices, HeadlessDefaultsAreTheScriptedOnes) {
  Engine engine;
  engine.ads().initialize();
  // 300 frames of 1/60 second make 5 seconds, and still nothing loads or signs in by itself.
  for (int i = 0; i < 300; ++i) engine.runFrame(frame);
  EXPECT_FALSE(engine.ads().isInterstitialAvailable());
  EXPECT_FALSE(engine.ads().isRewardedVideoAvailable());
  EXPECT_FALSE(engine.gameServices().isSignedIn());

  ServiceUser& user = engine.createObject("User").addComponent<ServiceUser>();
  int completions = 0;
  engine.remoteConfig().fetchConfigs({10}, {});
  engine.remoteConfig().addFetchCompletedHandler(user, [&](const ConfigResponse&) { ++completions; });
  engine.runFrame(frame);
  EXPECT_EQ(completions, 0) << "a scripted fetch waits for its reply";
}

TEST(EngineServices, EachFrameGivesTheServicesTheirTurn) {
  EngineSettings settings;
  settings.services = ServiceMode::Local;
  Engine engine(settings);

  // Two frames of 0.25 reach 0.5 exactly, as both values are exact in binary, so the second frame
  // is the one that loads the ad.
  engine.ads().setLoadSeconds(0.5);
  engine.ads().initialize();
  engine.runFrame(0.25);
  EXPECT_FALSE(engine.ads().isInterstitialAvailable());
  engine.runFrame(0.25);
  EXPECT_TRUE(engine.ads().isInterstitialAvailable());

  GameServicesClient& games = engine.gameServices();
  games.defineLeaderboard({"LastStage", "Highest stage", ScoreOrder::HigherIsBetter});
  games.signIn();
  // Submitted before the sign-in has ended, so it waits in the queue until the next frame
  // completes the sign-in and records it.
  games.submitScore(3, "LastStage");
  engine.runFrame(frame);
  EXPECT_TRUE(games.isSignedIn());
  EXPECT_EQ(games.best("LastStage"), 3);
  auto stored = engine.saves().database().query("SELECT score FROM leaderboard_best WHERE board = 'LastStage'");
  ASSERT_TRUE(stored.step()) << "the scores live in the save database";
  EXPECT_EQ(stored.columnInt64(0), 3);

  ServiceUser& user = engine.createObject("User").addComponent<ServiceUser>();
  std::vector<ConfigOrigin> heard;
  engine.remoteConfig().fetchConfigs({10}, {});
  // Added after the fetch was requested but before the frame that delivers the reply, which is
  // early enough to hear it.
  engine.remoteConfig().addFetchCompletedHandler(user, [&](const ConfigResponse& r) { heard.push_back(r.requestOrigin); });
  engine.runFrame(frame);
  EXPECT_EQ(heard, std::vector<ConfigOrigin>{ConfigOrigin::Default}) << "no address: offline, from the defaults";
}

}  // namespace
}  // namespace esc
