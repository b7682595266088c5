/*
 * Runs a Host frame by frame and checks what its services do in their two modes. The default,
 * headless services answer nothing by themselves; the local ones load ads, sign in, store scores
 * and reply to config fetches as frames pass. Results are therefore checked after runFrame, which
 * gives the services their turn.
 */
#include "platform/reflect/Declaration.h"
#include "platform/host/Host.h"
#include "platform/services/AdsService.h"
#include "platform/services/GameServicesClient.h"
#include "platform/services/RemoteConfigService.h"
#include "platform/store/SaveStore.h"

#include <gtest/gtest.h>

#include <vector>

namespace esc {
namespace {

// An empty component, needed because a config handler is registered together with a component.
class ServiceUser : public Component {
public:
  static constexpr std::string_view typeName = "ServiceUserTest";
};

constexpr double frame = 1.0 / 60;

TEST(HostServices, HeadlessDefaultsAreTheScriptedOnes) {
  Host host;
  Engine& engine = host.engine();
  host.ads().initialize();
  // Five seconds of frames, so the ads are not missing merely for want of loading time.
  for (int i = 0; i < 300; ++i) engine.runFrame(frame);
  EXPECT_FALSE(host.ads().isInterstitialAvailable());
  EXPECT_FALSE(host.ads().isRewardedVideoAvailable());
  EXPECT_FALSE(host.gameServices().isSignedIn());

  ServiceUser& user = engine.createObject("User").addComponent<ServiceUser>();
  int completions = 0;
  host.remoteConfig().fetchConfigs({10}, {});
  host.remoteConfig().addFetchCompletedHandler(user, [&](const ConfigResponse&) { ++completions; });
  engine.runFrame(frame);
  EXPECT_EQ(completions, 0) << "a scripted fetch waits for its reply";
}

TEST(HostServices, EachFrameGivesTheServicesTheirTurn) {
  HostSettings settings;
  settings.services = ServiceMode::Local;
  Host host(settings);
  Engine& engine = host.engine();

  host.ads().setLoadSeconds(0.5);
  host.ads().initialize();
  // Half the loading time, so no ad yet. The second quarter reaches 0.5 exactly, as 0.25 has an
  // exact binary form, and that must be enough.
  engine.runFrame(0.25);
  EXPECT_FALSE(host.ads().isInterstitialAvailable());
  engine.runFrame(0.25);
  EXPECT_TRUE(host.ads().isInterstitialAvailable());

  GameServicesClient& games = host.gameServices();
  games.defineLeaderboard({"LastStage", "Highest stage", ScoreOrder::HigherIsBetter});
  games.signIn();
  // Submitted right after signIn, before a frame has run; one frame must settle both.
  games.submitScore(3, "LastStage");
  engine.runFrame(frame);
  EXPECT_TRUE(games.isSignedIn());
  EXPECT_EQ(games.best("LastStage"), 3);
  auto stored = host.saves().database().query("SELECT score FROM leaderboard_best WHERE board = 'LastStage'");
  ASSERT_TRUE(stored.step()) << "the scores live in the save database";
  EXPECT_EQ(stored.columnInt64(0), 3);

  ServiceUser& user = engine.createObject("User").addComponent<ServiceUser>();
  std::vector<ConfigOrigin> heard;
  host.remoteConfig().fetchConfigs({10}, {});
  // Added after the fetch was started and still called, as the reply comes during the next frame
  // and not inside fetchConfigs.
  host.remoteConfig().addFetchCompletedHandler(user, [&](const ConfigResponse& r) { heard.push_back(r.requestOrigin); });
  engine.runFrame(frame);
  EXPECT_EQ(heard, std::vector<ConfigOrigin>{ConfigOrigin::Default}) << "no address: offline, from the defaults";
}

}  // namespace
}  // namespace esc
