#include "hud/MissionPanelManager.h"
#include "hud/TaskData.h"
#include "hud/TrelvoHudManager.h"
#include "platform/reflect/Declaration.h"
#include "platform/scene/GameObject.h"

namespace esc {

namespace {

using Records = std::vector<std::shared_ptr<TaskData>>;

Records pendingTasks(const std::vector<std::string>& texts) {
  Records records;
  records.reserve(texts.size());
  for (const std::string& text : texts) records.push_back(std::make_shared<TaskData>(text));
  return records;
}

void activateIfHidden(MissionPanelManager& panel) {
  if (!panel.gameObject().activeInHierarchy()) panel.gameObject().setActive(true);
}

}  // namespace

void TrelvoHudManager::declareMissionOperations(Declaration<TrelvoHudManager>& d) {
  using H = TrelvoHudManager;
  using Texts = std::vector<std::string>;
  d.op("CreateMission", static_cast<void (H::*)(std::string)>(&H::CreateMission))
      .op("CreateMission", static_cast<void (H::*)(std::string, Records)>(&H::CreateMission))
      .op("CreateMission", static_cast<void (H::*)(std::string, Texts)>(&H::CreateMission))
      .op("AddMissionTask", static_cast<void (H::*)(std::string)>(&H::AddMissionTask))
      .op("AddMissionTask", static_cast<void (H::*)(std::shared_ptr<TaskData>)>(&H::AddMissionTask))
      .op("AddMissionTask", static_cast<void (H::*)(Texts)>(&H::AddMissionTask))
      .op("AddMissionTask", static_cast<void (H::*)(Records)>(&H::AddMissionTask))
      .op("RemoveMissionTask", static_cast<void (H::*)(int)>(&H::RemoveMissionTask))
      .op("ChangeTaskStatus", static_cast<void (H::*)(TaskProgressType, int)>(&H::ChangeTaskStatus), 0)
      .op("ShowMissions", static_cast<void (H::*)()>(&H::ShowMissions))
      .op("HideMission", static_cast<void (H::*)(bool)>(&H::HideMission), false);
}

void TrelvoHudManager::CreateMission(std::string missonTitle) { CreateMission(std::move(missonTitle), Records{}); }

// Enabling a hidden panel first puts up the settings mission, which this one then replaces.
void TrelvoHudManager::CreateMission(std::string missonTitle, std::vector<std::shared_ptr<TaskData>> taskDatas) {
  MissionPanelManager* panel = missionPanelManager.get();
  if (!panel) return;
  activateIfHidden(*panel);
  panel->CreateMission(std::move(missonTitle), std::move(taskDatas));
}

void TrelvoHudManager::CreateMission(std::string missonTitle, std::vector<std::string> tasks) {
  MissionPanelManager* panel = missionPanelManager.get();
  if (!panel) return;
  Records records = pendingTasks(tasks);
  activateIfHidden(*panel);
  panel->CreateMission(std::move(missonTitle), std::move(records));
}

void TrelvoHudManager::AddMissionTask(std::string taskText) {
  AddMissionTask(std::make_shared<TaskData>(std::move(taskText)));
}

void TrelvoHudManager::AddMissionTask(std::shared_ptr<TaskData> taskData) {
  if (MissionPanelManager* panel = missionPanelManager.get()) panel->AddTask(std::move(taskData), -1);
}

void TrelvoHudManager::AddMissionTask(std::vector<std::string> taskText) { AddMissionTask(pendingTasks(taskText)); }

void TrelvoHudManager::AddMissionTask(std::vector<std::shared_ptr<TaskData>> taskData) {
  if (MissionPanelManager* panel = missionPanelManager.get()) panel->AddTask(std::move(taskData));
}

void TrelvoHudManager::RemoveMissionTask(int Index) {
  if (MissionPanelManager* panel = missionPanelManager.get()) panel->RemoveTask(Index);
}

void TrelvoHudManager::ChangeTaskStatus(TaskProgressType NewType, int Index) {
  if (MissionPanelManager* panel = missionPanelManager.get()) panel->ChangeTaskStatus(NewType, Index);
}

void TrelvoHudManager::ShowMissions() {
  MissionPanelManager* panel = missionPanelManager.get();
  if (!panel) return;
  panel->gameObject().setActive(true);
  panel->Show();
}

void TrelvoHudManager::HideMission(bool clearMissionData) {
  MissionPanelManager* panel = missionPanelManager.get();
  if (!panel || !panel->gameObject().activeInHierarchy()) return;
  panel->show = false;
  if (clearMissionData) {
    panel->RemoveMission();
  } else {
    panel->Hide();
  }
}

}  // namespace esc
