#include "hud/HudTypes.h"
#include "hud/MissionPanelManager.h"
#include "hud/MissionTask.h"
#include "hud/TaskData.h"
#include "hud/TrelvoHudManager.h"
#include "platform/PlatformTypes.h"
#include "platform/anim/Animator.h"
#include "platform/host/Host.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace esc {
namespace {

// Copies of the row template all carry the template's name, so a scenario can name only the
// first row. These step the mission scene frame by frame and watch every row by its slot.
class MissionPanelTest : public ::testing::Test {
protected:
  static constexpr double step = 0.05;

  void SetUp() override {
    registerPlatformTypes();
    registerHudTypes();
    ASSERT_EQ(engine.sceneFiles().add(std::string(ESCAPADE_TEST_DATA) + "/scenarios/hud/mission-hud.json").error(), "");
    ASSERT_TRUE(engine.loadScene("MissionHud"));
    ASSERT_EQ(engine.applyPendingLoad().error(), "");
    engine.runFrame(step);
    hud = engine.find("HUD")->getComponent<TrelvoHudManager>();
    panel = engine.find("HUD/Missions")->getComponent<MissionPanelManager>();
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(panel, nullptr);
  }

  std::vector<MissionTask*> rows() const {
    std::vector<MissionTask*> out;
    for (const Ref<MissionTask>& row : panel->missionTasks) out.push_back(row.get());
    return out;
  }

  static bool inState(const Component& component, const std::string& state) {
    const Animator* animator = component.gameObject().getComponent<Animator>();
    return animator->enabled() && animator->state() == state;
  }

  // For each of `watched`, the first of the next `frames` frames after which its animator is
  // in `state`; 0 for never.
  std::vector<int> firstFramesIn(const std::vector<MissionTask*>& watched, const std::string& state, int frames) {
    std::vector<int> first(watched.size(), 0);
    for (int frame = 1; frame <= frames; ++frame) {
      engine.runFrame(step);
      for (std::size_t i = 0; i < watched.size(); ++i) {
        if (first[i] == 0 && inState(*watched[i], state)) first[i] = frame;
      }
    }
    return first;
  }

  void runFrames(int count) {
    for (int i = 0; i < count; ++i) engine.runFrame(step);
  }
  void settle() { runFrames(40); }

  Host host;
  Engine& engine = host.engine();
  TrelvoHudManager* hud = nullptr;
  MissionPanelManager* panel = nullptr;
};

// At 0.05 s a frame: 0.35 s is 7 frames, and a delay of 0 shows on the next frame.
TEST_F(MissionPanelTest, NewRowsShowAfterTheDelayOfTheirSlot) {
  struct Case {
    const char* what;
    std::function<void(TrelvoHudManager&)> act;
    std::vector<int> showFrames;  // of the rows that the action brought in, in slot order
  };
  const std::vector<Case> cases = {
      {"a mission of six tasks",
       [](TrelvoHudManager& h) { h.CreateMission("Six", std::vector<std::string>{"1", "2", "3", "4", "5", "6"}); },
       {1, 7, 14, 21}},
      {"a middle row removed with tasks waiting", [](TrelvoHudManager& h) { h.RemoveMissionTask(1); }, {21}},
      {"two tasks added to a mission of two",
       [](TrelvoHudManager& h) {
         h.HideMission(true);
         h.CreateMission("Two", std::vector<std::string>{"1", "2"});
         h.AddMissionTask(std::vector<std::string>{"3", "4"});
       },
       {1, 7, 14, 21}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<MissionTask*> before = rows();
    c.act(*hud);
    std::vector<MissionTask*> added;
    for (MissionTask* row : rows()) {
      if (std::find(before.begin(), before.end(), row) == before.end()) added.push_back(row);
    }
    EXPECT_EQ(firstFramesIn(added, "Show", 30), c.showFrames);
    settle();
  }
}

TEST_F(MissionPanelTest, HideSequenceHidesFromTheLastRowToTheFirstThenThePanel) {
  hud->CreateMission("Four", std::vector<std::string>{"1", "2", "3", "4"});
  settle();
  const std::vector<MissionTask*> watched = rows();
  ASSERT_EQ(watched.size(), 4u);
  hud->HideMission();
  // Each row's own hide waits for the next frame; the sequence waits 0.2 s between rows.
  EXPECT_EQ(firstFramesIn(watched, "Hide", 12), (std::vector<int>{0, 9, 5, 1}));
  engine.runFrame(step);  // frame 13
  EXPECT_TRUE(inState(*watched[0], "Hide"));
  EXPECT_FALSE(inState(*panel, "Hide"));
  runFrames(3);  // 0.8 s: the panel follows its rows
  EXPECT_TRUE(inState(*panel, "Hide"));
  EXPECT_TRUE(watched[3]->gameObject().activeSelf());
  runFrames(1);  // each row is deactivated 0.8 s after its "Hide"
  EXPECT_FALSE(watched[3]->gameObject().activeSelf());
  EXPECT_TRUE(watched[0]->gameObject().activeSelf());
  runFrames(18);
  EXPECT_TRUE(panel->gameObject().activeSelf());
  runFrames(1);  // 1 s after its "Hide"
  EXPECT_FALSE(panel->gameObject().activeSelf());
}

TEST_F(MissionPanelTest, TheCallersRecordTakesEveryStateEvenAfterItsRowIsGone) {
  auto record = std::make_shared<TaskData>("Find the key");
  hud->CreateMission("Keys", std::vector<std::shared_ptr<TaskData>>{record});
  engine.runFrame(step);
  ASSERT_EQ(rows().size(), 1u);
  EXPECT_EQ(rows()[0]->taskData, record);

  hud->ChangeTaskStatus(TaskProgressType::completed, 0);
  EXPECT_EQ(record->progressType, TaskProgressType::completed);
  hud->ChangeTaskStatus(TaskProgressType::skipped, 0);
  EXPECT_EQ(record->progressType, TaskProgressType::skipped);

  // The row is destroyed from outside; its slot stays in the panel's list.
  engine.destroy(rows()[0]->gameObject());
  engine.runFrame(step);
  ASSERT_EQ(panel->missionTasks.size(), 1u);
  ASSERT_EQ(panel->missionTasks[0].get(), nullptr);
  hud->ChangeTaskStatus(TaskProgressType::failed, 0);
  EXPECT_EQ(record->progressType, TaskProgressType::failed);

  // Removing the lost row frees its slot as any removal does.
  hud->AddMissionTask("Open the door");
  hud->RemoveMissionTask(0);
  engine.runFrame(step);
  EXPECT_TRUE(panel->tasks.empty());
  ASSERT_EQ(rows().size(), 1u);
  EXPECT_EQ(rows()[0]->taskData->taskText, "Open the door");
}

}  // namespace
}  // namespace esc
