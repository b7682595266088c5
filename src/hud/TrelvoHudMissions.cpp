/*
 * Passes the HUD manager's mission calls on to the mission panel through forwardTo. Overloads that
 * take plain strings wrap each text in a task record and hand over to the overload that takes
 * records, so the panel is given TaskData whichever form the caller used. The mode named in each
 * forward differs with the operation: creating a mission uses ifHidden, showing uses always,
 * hiding uses ifShown, and edits to the task list use never. These methods keep no mission state
 * of their own.
 */
#include "hud/MissionPanelManager.h"
#include "hud/PanelForwarding.h"
#include "hud/TaskData.h"
#include "hud/TrelvoHudManager.h"
#include "platform/reflect/Declaration.h"
#include "platform/scene/GameObject.h"

namespace esc {

namespace {

using Records = std::vector<std::shared_ptr<TaskData>>;

// Makes one new record per text, in the same order and with repeats kept; an empty list gives an
// empty result.
Records pendingTasks(const std::vector<std::string>& texts) {
  Records records;
  records.reserve(texts.size());
  for (const std::string& text : texts) records.push_back(std::make_shared<TaskData>(text));
  return records;
}

using enum Activation;

}  // namespace

void TrelvoHudManager::declareMissionOperations(Declaration<TrelvoHudManager>& d) {
  using H = TrelvoHudManager;
  using Texts = std::vector<std::string>;
  // The casts pick one overload each, since a bare &H::CreateMission would be ambiguous. Values
  // after a cast line up with the last parameters, as taskIndex does with the int of
  // ChangeTaskStatus.
  d.op("CreateMission", static_cast<void (H::*)(std::string)>(&H::CreateMission))
      .op("CreateMission", static_cast<void (H::*)(std::string, Records)>(&H::CreateMission))
      .op("CreateMission", static_cast<void (H::*)(std::string, Texts)>(&H::CreateMission))
      .op("AddMissionTask", static_cast<void (H::*)(std::string)>(&H::AddMissionTask))
      .op("AddMissionTask", static_cast<void (H::*)(std::shared_ptr<TaskData>)>(&H::AddMissionTask))
      .op("AddMissionTask", static_cast<void (H::*)(Texts)>(&H::AddMissionTask))
      .op("AddMissionTask", static_cast<void (H::*)(Records)>(&H::AddMissionTask))
      .op("RemoveMissionTask", static_cast<void (H::*)(int)>(&H::RemoveMissionTask))
      .op("ChangeTaskStatus", static_cast<void (H::*)(TaskProgressType, int)>(&H::ChangeTaskStatus),
          hudDefault::taskIndex)
      .op("ShowMissions", static_cast<void (H::*)()>(&H::ShowMissions))
      .op("HideMission", static_cast<void (H::*)(bool)>(&H::HideMission), hudDefault::clearMissionData);
}

// The type Records has to be spelled out: a bare {} would fit both vector overloads and fail to
// compile.
void TrelvoHudManager::CreateMission(std::string missonTitle) { CreateMission(std::move(missonTitle), Records{}); }

// Enabling a hidden panel first puts up the settings mission, which this one then replaces.
void TrelvoHudManager::CreateMission(std::string missonTitle, std::vector<std::shared_ptr<TaskData>> taskDatas) {
  // The lambda moves out of parameters it captured by reference, so it must run at most once and
  // before this method returns.
  forwardTo<ifHidden>(missionPanelManager, [&](MissionPanelManager& panel) {
    panel.CreateMission(std::move(missonTitle), std::move(taskDatas));
  });
}

void TrelvoHudManager::CreateMission(std::string missonTitle, std::vector<std::string> tasks) {
  CreateMission(std::move(missonTitle), pendingTasks(tasks));
}

void TrelvoHudManager::AddMissionTask(std::string taskText) {
  AddMissionTask(std::make_shared<TaskData>(std::move(taskText)));
}

void TrelvoHudManager::AddMissionTask(std::shared_ptr<TaskData> taskData) {
  forwardTo<never>(missionPanelManager, [&](MissionPanelManager& panel) { panel.AddTask(std::move(taskData), -1); });
}

void TrelvoHudManager::AddMissionTask(std::vector<std::string> taskText) { AddMissionTask(pendingTasks(taskText)); }

void TrelvoHudManager::AddMissionTask(std::vector<std::shared_ptr<TaskData>> taskData) {
  forwardTo<never>(missionPanelManager, [&](MissionPanelManager& panel) { panel.AddTask(std::move(taskData)); });
}

void TrelvoHudManager::RemoveMissionTask(int Index) {
  forwardTo<never>(missionPanelManager, &MissionPanelManager::RemoveTask, Index);
}

void TrelvoHudManager::ChangeTaskStatus(TaskProgressType NewType, int Index) {
  forwardTo<never>(missionPanelManager, &MissionPanelManager::ChangeTaskStatus, NewType, Index);
}

void TrelvoHudManager::ShowMissions() { forwardTo<always>(missionPanelManager, &MissionPanelManager::Show); }

void TrelvoHudManager::HideMission(bool clearMissionData) {
  forwardTo<ifShown>(missionPanelManager, [&](MissionPanelManager& panel) {
    // Cleared ahead of the branch, so the flag is already false when RemoveMission or Hide runs.
    // With clearMissionData set, RemoveMission is called instead of Hide, not in addition to it.
    panel.show = false;
    if (clearMissionData) {
      panel.RemoveMission();
    } else {
      panel.Hide();
    }
  });
}

}  // namespace esc
