/*
 * Checks that the HUD works on the very record it is given, so that a change made later through
 * the caller's pointer reaches the display. Each test calls load first, which sets `hud`, then
 * creates something from a record, changes that record and reads the result back. Waypoints show
 * the change after another frame, the skill bar when it is next displayed.
 */
#include "hud/HudTypes.h"
#include "hud/SkillProgressProperties.h"
#include "hud/TrelvoHudManager.h"
#include "hud/WaypointMarkerProperties.h"
#include "hud/WaypointMarkerUI.h"
#include "hud/WaypointWorldMarker.h"
#include "platform/PlatformTypes.h"
#include "platform/host/Host.h"
#include "platform/ui/TextLabel.h"

#include <gtest/gtest.h>
#include <string>

namespace esc {
namespace {

// A scenario can only hand the HUD fresh records, so what it means to share one is checked
// here, by a caller that keeps its record and changes it later.
class SharedRecordTest : public ::testing::Test {
protected:
  void load(const std::string& file, const std::string& scene) {
    registerPlatformTypes();
    registerHudTypes();
    ASSERT_EQ(engine.sceneFiles().add(std::string(ESCAPADE_TEST_DATA) + "/scenarios/hud/" + file).error(), "");
    ASSERT_TRUE(engine.loadScene(scene));
    ASSERT_EQ(engine.applyPendingLoad().error(), "");
    engine.runFrame(step);
    hud = TrelvoHudManager::instance();
    ASSERT_NE(hud, nullptr);
  }

  static std::string titleOf(const WaypointWorldMarker& waypoint) {
    const WaypointMarkerUI* view = waypoint.markerUI.get();
    return view && view->titleText ? view->titleText->text() : "(no view)";
  }

  static constexpr double step = 1.0 / 60;
  // Declared before `engine`, which binds to it: members are initialised in the order of their
  // declaration.
  Host host;
  Engine& engine = host.engine();
  TrelvoHudManager* hud = nullptr;
};

TEST_F(SharedRecordTest, TwoWaypointsFromOneMarkerShowOneRecord) {
  load("waypoint-hud.json", "WaypointHud");
  WaypointWorldMarker* first = hud->CreateWaypoint({0, 0, 8});
  ASSERT_NE(first, nullptr);
  WaypointWorldMarker* second = hud->CreateWaypoint(first, {2, 0, 8});
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->WaypointProperties, second->WaypointProperties);
  engine.runFrame(step);
  engine.runFrame(step);
  EXPECT_EQ(titleOf(*first), "Title");
  EXPECT_EQ(titleOf(*second), "Title");

  // Changed through the first waypoint only; the second can show it only by way of the shared
  // record.
  first->WaypointProperties->Title = "Camp";
  engine.runFrame(step);
  EXPECT_EQ(titleOf(*first), "Camp");
  EXPECT_EQ(titleOf(*second), "Camp");
}

TEST_F(SharedRecordTest, SkillRecordChangedByItsCallerShowsAtTheNextDisplay) {
  load("skill-hud.json", "SkillHud");
  auto record = std::make_shared<SkillProgressProperties>("Progress", 30, 100);
  hud->CreateSkillBar(record);
  record->Description = "Nearly there";
  // Still above the value of 30, so the value is expected back unchanged.
  record->maxValue = 40;
  hud->ShowSkillProgress("Progress");
  const TextLabel* description = engine.find("HUD/Skill/Description")->getComponent<TextLabel>();
  // No frame runs in between, so the label must already be set when ShowSkillProgress returns.
  EXPECT_EQ(description->text(), "Nearly there");
  EXPECT_EQ(hud->GetSkillProgressValue("Progress"), 30);
}

}  // namespace
}  // namespace esc
