/*
 * Runs the mission panel as a queue feeding four row slots. Records wait in `tasks`; SetActive
 * turns one into a row copied from the template, and fillSlots calls it for the head of the queue
 * while slots are free. `missionTasks` and `rowRecords_` run in parallel, entry i of both standing
 * for the same row, so they must change together. A mission exists while LastMissionName is not
 * empty, and adding tasks or showing the panel depends on that. Enabling the panel creates a
 * mission that lists the saved settings.
 */
#include "hud/MissionPanelManager.h"

#include "savedkeys/SavedKeys.h"
#include "hud/AnimationController.h"
#include "hud/MissionTask.h"
#include "hud/TaskData.h"
#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace esc {

namespace {

constexpr int slotCount = 4;
// Filling four empty slots brings the rows in after 0, 0.35, 0.7 and 1.05 seconds.
constexpr float slotDelaySeconds = 0.35f;
constexpr float showFirstRowSeconds = 1.0f;
constexpr float showNextRowSeconds = 0.2f;
constexpr double hideNextRowSeconds = 0.2;
constexpr double panelHideSeconds = 1.0;

// Truncated toward zero from the single-precision product. A damaged save (NaN, or far out of
// range) would be undefined to convert, so it is held to the integer range first.
int truncatedPercent(float fraction) {
  const float percent = fraction * 100.0f;
  // NaN has to be caught before the clamp, which compares and would let it through.
  if (std::isnan(percent)) return 0;
  // The upper bound is the largest float below 2^31; the next one up would not fit an int. A
  // fraction of 0.756 gives 75.
  return static_cast<int>(std::clamp(percent, -2147483648.0f, 2147483520.0f));
}

}  // namespace

void MissionPanelManager::declare(Declaration<MissionPanelManager>& d) {
  using M = MissionPanelManager;
  using Records = std::vector<std::shared_ptr<TaskData>>;
  // CreateMission and AddTask are overloaded, so a cast has to pick each version.
  d.field("taskTemplate", &M::taskTemplate)
      .field("tasksParent", &M::tasksParent)
      .field("LastMissionName", &M::LastMissionName)
      .field("tasks", &M::tasks)
      .field("missionTasks", &M::missionTasks)
      .field("animCont", &M::animCont)
      .field("musicVolume", &M::musicVolume)
      .field("musicVolumeInt", &M::musicVolumeInt)
      .field("cameraSensitivity", &M::cameraSensitivity)
      .field("cameraSensitivityInt", &M::cameraSensitivityInt)
      .field("fpsGame", &M::fpsGame)
      .field("bloomMod", &M::bloomMod)
      .field("show", &M::show)
      .op("CreateMission", static_cast<void (M::*)(std::string)>(&M::CreateMission))
      .op("CreateMission", static_cast<void (M::*)(std::string, Records)>(&M::CreateMission))
      .op("AddTask", static_cast<void (M::*)(Records)>(&M::AddTask))
      .op("AddTask", static_cast<void (M::*)(std::shared_ptr<TaskData>, int)>(&M::AddTask), -1)
      .op("SetActive", &M::SetActive, 0.4f)
      .op("RemoveTask", &M::RemoveTask)
      .op("ChangeTaskStatus", &M::ChangeTaskStatus)
      .op("Show", &M::Show)
      .op("Hide", &M::Hide)
      .op("RemoveMission", &M::RemoveMission);
}

// Placeholder rows left under the parent in the editor never show.
void MissionPanelManager::awake() {
  // Needed before a mission is created, since `play` silently does nothing without a controller.
  animCont = gameObject().getComponent<AnimationController>();
  if (Transform* parent = tasksParent.get()) {
    for (Transform* child : parent->children()) engine().destroy(child->gameObject());
  }
}

void MissionPanelManager::onEnable() {
  // Must come first: the loop below copies these texts into records, in row order. Four texts fill
  // the four slots.
  buildSettingsTexts();
  std::vector<std::shared_ptr<TaskData>> settings;
  for (const std::string* text : {&musicVolume, &cameraSensitivity, &fpsGame, &bloomMod}) {
    settings.push_back(std::make_shared<TaskData>(*text));
  }
  CreateMission("Your Settings:", std::move(settings));
}

// Null differs from an empty list: it skips AddTask altogether, so no slot is filled until a later
// call does it.
void MissionPanelManager::CreateMission(std::string MissonTitle) { createMission(std::move(MissonTitle), nullptr); }

void MissionPanelManager::CreateMission(std::string MissonTitle, std::vector<std::shared_ptr<TaskData>> taskDatas) {
  createMission(std::move(MissonTitle), &taskDatas);
}

// Ignored while there is no mission. Null records are dropped before they reach the queue.
void MissionPanelManager::AddTask(std::vector<std::shared_ptr<TaskData>> taskDatas) {
  if (LastMissionName.empty()) return;
  for (auto& record : taskDatas) {
    if (record) tasks.push_back(std::move(record));
  }
  fillSlots();
}

void MissionPanelManager::AddTask(std::shared_ptr<TaskData> taskdata, int placeAtIndex) {
  if (LastMissionName.empty()) return;
  if (taskdata) {
    if (placeAtIndex < 0 || static_cast<std::size_t>(placeAtIndex) >= tasks.size()) {
      tasks.push_back(std::move(taskdata));
    } else {
      auto& place = tasks[static_cast<std::size_t>(placeAtIndex)];
      // The new record takes the place and the old one goes to the end, so X placed at 1 in A, B,
      // C gives A, X, C, B. `exchange` returns the old record by value, so `place` is no longer
      // needed when push_back moves the storage.
      tasks.push_back(std::exchange(place, std::move(taskdata)));
    }
  }
  fillSlots();
}

// Moves a queued record into a new row. With a bad index, no template or a failed copy, the record
// stays queued.
void MissionPanelManager::SetActive(int task, float delay) {
  if (task < 0 || static_cast<std::size_t>(task) >= tasks.size()) return;
  const MissionTask* original = taskTemplate.get();
  if (!original) return;
  MissionTask* row = engine().instantiate(*original, tasksParent.get());
  if (!row) return;
  const auto queued = tasks.begin() + task;
  row->SetUp(*queued);
  row->ShowWithDelay(delay);
  missionTasks.emplace_back(row);
  rowRecords_.push_back(*queued);
  // Comes last, because `queued` points into the queue and is read by the lines above.
  tasks.erase(queued);
}

void MissionPanelManager::RemoveTask(int TaskNo) {
  if (TaskNo < 0 || static_cast<std::size_t>(TaskNo) >= missionTasks.size()) return;
  const auto index = static_cast<std::size_t>(TaskNo);
  if (MissionTask* row = missionTasks[index].get()) engine().destroy(row->gameObject());
  missionTasks.erase(missionTasks.begin() + TaskNo);
  if (index < rowRecords_.size()) rowRecords_.erase(rowRecords_.begin() + TaskNo);
  // Later rows have moved up one index, so with four rows the next record enters as slot 3, after
  // 1.05 seconds.
  fillSlots();
}

void MissionPanelManager::ChangeTaskStatus(TaskProgressType NewType, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= missionTasks.size()) return;
  const std::shared_ptr<TaskData> record = recordOfRow(static_cast<std::size_t>(index));
  if (MissionTask* row = missionTasks[static_cast<std::size_t>(index)].get()) {
    if (NewType == TaskProgressType::completed) {
      row->HideWithDelay(0.8f, false);
      row->ChangeTypeWithAnim(TaskProgressType::completed);
    } else if (record && record->progressType == TaskProgressType::completed) {
      row->gameObject().setActive(true);
      row->Show();
      row->ChangeType(NewType);
    } else {
      row->ChangeTypeWithAnim(NewType);
    }
  }
  // Written after the branches, which need the previous status.
  if (record) record->progressType = NewType;
}

void MissionPanelManager::Show() {
  if (LastMissionName.empty()) {
    log().error("No mission created! First create a mission");
    return;
  }
  // A hide sequence already under way reads this at its end and then leaves the panel on.
  show = true;
  play("Show");
  for (std::size_t i = 0; i < missionTasks.size(); ++i) {
    if (MissionTask* row = missionTasks[i].get()) {
      // Rows follow at 1.0, 1.2, 1.4 and 1.6 seconds.
      row->ShowWithDelay(static_cast<float>(i) * showNextRowSeconds + showFirstRowSeconds);
    }
  }
}

// A sequence already running goes on; each one ends by applying `show`. Nothing can run on an
// inactive panel, which is hidden already.
void MissionPanelManager::Hide() {
  if (!gameObject().activeInHierarchy()) return;
  hidingMissionRoutine = startRoutine(HideMission());
}

// The rows stay in their lists so that the hide sequence can walk them; the next createMission
// destroys them.
void MissionPanelManager::RemoveMission() {
  tasks.clear();
  LastMissionName.clear();
  Hide();
}

void MissionPanelManager::createMission(std::string title, const std::vector<std::shared_ptr<TaskData>>* taskDatas) {
  // Checked before anything changes, so an empty title leaves the current mission as it was.
  if (title.empty()) {
    log().error("Mission text is empty no mission is created!.");
    return;
  }
  // Every hide sequence still pending, not only the last one in hidingMissionRoutine, so that an
  // older one cannot take down the new mission's rows. They are the panel's only routines.
  stopAllRoutines();
  hidingMissionRoutine = {};
  play("Show");
  LastMissionName = std::move(title);
  if (Transform* parent = tasksParent.get()) {
    for (Transform* child : parent->children()) engine().destroy(child->gameObject());
  }
  missionTasks.clear();
  rowRecords_.clear();
  // Has to follow both the title, without which AddTask returns at once, and the clearing of the
  // rows, from whose count fillSlots starts.
  if (taskDatas) AddTask(*taskDatas);
}

// Each call takes the head of the queue, so free slots fill in order; the slot number sets
// the delay.
void MissionPanelManager::fillSlots() {
  // With two rows and three queued records, slots 2 and 3 are filled and one record waits. Once
  // the queue is empty, the remaining passes do nothing.
  for (int slot = static_cast<int>(missionTasks.size()); slot < slotCount; ++slot) {
    SetActive(0, static_cast<float>(slot) * slotDelaySeconds);
  }
}

void MissionPanelManager::buildSettingsTexts() {
  Engine& e = engine();
  musicVolumeInt = truncatedPercent(load(e, Keys::musicSliderValue));
  musicVolume = "Music Volume: " + std::to_string(musicVolumeInt) + "%";
  cameraSensitivityInt = truncatedPercent(load(e, Keys::sensitivitySlider));
  cameraSensitivity = "Sensitivity: " + std::to_string(cameraSensitivityInt) + "%";
  // Any saved value other than 60 reads as 30, and below any value other than 1 reads as OFF.
  fpsGame = load(e, Keys::gameFps) == 60 ? "FPS: 60" : "FPS: 30";
  bloomMod = load(e, Keys::bloomMod) == 1 ? "Bloom: ON" : "Bloom: OFF";
}

// Falls back on the parallel list when the row's object is gone, so its status can still be
// recorded. The caller must have checked the index against `missionTasks`.
std::shared_ptr<TaskData> MissionPanelManager::recordOfRow(std::size_t index) const {
  if (const MissionTask* row = missionTasks[index].get()) return row->taskData;
  return index < rowRecords_.size() ? rowRecords_[index] : nullptr;
}

void MissionPanelManager::play(const char* state) {
  if (AnimationController* controller = animCont.get()) controller->Play(state);
}

// Hides rows from last to first. Four rows take 0.8 seconds and the panel's own animation one
// more, so it goes off after about 1.8 seconds.
Routine MissionPanelManager::HideMission() {
  show = false;
  for (int i = static_cast<int>(missionTasks.size()) - 1; i >= 0; --i) {
    // Rows may have been removed while the sequence waited.
    if (static_cast<std::size_t>(i) < missionTasks.size()) {
      if (MissionTask* row = missionTasks[static_cast<std::size_t>(i)].get()) row->HideWithDelay(0, false);
    }
    co_await Wait::seconds(hideNextRowSeconds);
  }
  play("Hide");
  co_await Wait::seconds(panelHideSeconds);
  gameObject().setActive(show);
}

}  // namespace esc
