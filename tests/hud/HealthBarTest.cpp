#include "hud/HealthBarManager.h"
#include "hud/HeathData.h"
#include "hud/HudTypes.h"
#include "hud/TrelvoHudManager.h"
#include "platform/PlatformTypes.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace esc {
namespace {

class HealthBarTest : public ::testing::Test {
protected:
  void SetUp() override {
    registerPlatformTypes();
    registerHudTypes();
    ASSERT_EQ(engine.sceneFiles().add(std::string(ESCAPADE_TEST_DATA) + "/scenarios/hud/health-hud.json").error(), "");
    ASSERT_TRUE(engine.loadScene("HealthHud"));
    ASSERT_EQ(engine.applyPendingLoad().error(), "");
    engine.runFrame(1.0 / 60);
    hud = engine.find("HUD")->getComponent<TrelvoHudManager>();
    bar = engine.find("HUD/Health")->getComponent<HealthBarManager>();
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(bar, nullptr);
  }

  std::string label() const { return bar->healthText->text(); }

  Engine engine;
  TrelvoHudManager* hud = nullptr;
  HealthBarManager* bar = nullptr;
};

// The label shows the health in the engine's general format: at most 7 significant digits,
// whole values without a decimal point, and sums of fractions without their float noise.
TEST_F(HealthBarTest, HealthTextFormatsTheNumber) {
  constexpr float largeMax = 1e9f;
  struct Case {
    const char* what;
    std::function<void(TrelvoHudManager&)> act;
    const char* text;
  };
  const std::vector<Case> cases = {
      {"a whole number", [](TrelvoHudManager& h) { h.SetHealth(50); }, "50"},
      {"a half", [](TrelvoHudManager& h) { h.SetHealth(2.5f); }, "2.5"},
      {"a third, cut to 7 digits", [](TrelvoHudManager& h) { h.SetHealth(100.0f / 3); }, "33.33333"},
      {"added fractions",
       [](TrelvoHudManager& h) {
         h.SetHealth(0.1f);
         h.AddHealth(0.2f);
       },
       "0.3"},
      {"seven whole digits", [](TrelvoHudManager& h) { h.SetHealth(1234567); }, "1234567"},
      {"more digits than seven", [](TrelvoHudManager& h) { h.SetHealth(12345678); }, "1.234568E+07"},
      {"a small fraction", [](TrelvoHudManager& h) { h.SetHealth(0.0001f); }, "0.0001"},
      {"a tiny fraction", [](TrelvoHudManager& h) { h.SetHealth(0.00001f); }, "1E-05"},
      {"negative zero, kept by the clamp", [](TrelvoHudManager& h) { h.SetHealth(-0.0f); }, "0"},
      {"not a number, clamped to 0",
       [](TrelvoHudManager& h) { h.SetHealth(std::numeric_limits<float>::quiet_NaN()); }, "0"},
      {"the created bar's health, which is not clamped",
       [](TrelvoHudManager& h) { h.CreateHealthBar(HeathData(1e10f / 3, 100)); }, "3.333333E+09"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hud->CreateHealthBar(HeathData(0, largeMax));
    engine.runFrame(1.0 / 60);
    c.act(*hud);
    EXPECT_EQ(label(), c.text);
  }
}

// At 60 frames a second a glide covers a sixth of its gap each frame, so in floating point it
// would end up one step short of its target and run on for good. It lands on the target once
// the gap is within a ten-thousandth of it (of one health point for targets below 1): at 5/6 of
// the gap left a frame, after the frames below, no sooner and no later.
TEST_F(HealthBarTest, GlideEndsExactlyOnItsTargetOnceWithinItsTolerance) {
  const struct {
    float from, to;
    int frames;
  } glides[] = {{0, 100, 51}, {100, 0, 76}, {3, 97.3f, 51}, {1e6f, 1, 127}, {0.25f, 0.75f, 47}};
  for (const auto& glide : glides) {
    SCOPED_TRACE(std::to_string(glide.from) + " to " + std::to_string(glide.to));
    hud->CreateHealthBar(HeathData(glide.from, 1e6f));
    hud->SetHealth(glide.to);
    ASSERT_TRUE(engine.scheduler().isRunning(bar->settingValRoutine));
    int frames = 0;
    while (frames < 400 && engine.scheduler().isRunning(bar->settingValRoutine)) {
      EXPECT_NE(bar->healthBar->value(), glide.to);
      engine.runFrame(1.0 / 60);
      ++frames;
    }
    EXPECT_EQ(frames, glide.frames);
    EXPECT_EQ(bar->healthBar->value(), glide.to);
  }
}

}  // namespace
}  // namespace esc
