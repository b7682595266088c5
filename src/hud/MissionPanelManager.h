#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace esc {

template <class T>
class Declaration;
class AnimationController;
class MissionTask;
class Transform;
struct TaskData;
enum class TaskProgressType;

// The mission panel: up to four task rows, with the tasks that have no row yet waiting in a
// queue. Whenever it is enabled it shows the player's saved settings as a mission.
class MissionPanelManager : public Component {
public:
  static constexpr std::string_view typeName = "MissionPanelManager";
  static void declare(Declaration<MissionPanelManager>& d);

  // A mission given no tasks at all: its slots stay empty, and the queue keeps waiting.
  void CreateMission(std::string MissonTitle);
  void CreateMission(std::string MissonTitle, std::vector<std::shared_ptr<TaskData>> taskDatas);
  void AddTask(std::vector<std::shared_ptr<TaskData>> taskDatas);
  // The index counts queued tasks only, not rows.
  void AddTask(std::shared_ptr<TaskData> taskdata, int placeAtIndex = -1);
  void SetActive(int task, float delay = 0.4f);
  void RemoveTask(int TaskNo);
  void ChangeTaskStatus(TaskProgressType NewType, int index);
  void Show();
  void Hide();
  void RemoveMission();

  void awake() override;
  void onEnable() override;

  Ref<MissionTask> taskTemplate;
  Ref<Transform> tasksParent;
  std::string LastMissionName;  // empty: no mission
  std::vector<std::shared_ptr<TaskData>> tasks;  // waiting for a row, oldest first
  std::vector<Ref<MissionTask>> missionTasks;    // the rows, in slot order
  Ref<AnimationController> animCont;
  std::string musicVolume;
  int musicVolumeInt = 0;
  std::string cameraSensitivity;
  int cameraSensitivityInt = 0;
  std::string fpsGame;
  std::string bloomMod;
  bool show = false;  // read at the end of the hide sequence
  RoutineHandle hidingMissionRoutine;

private:
  void createMission(std::string title, const std::vector<std::shared_ptr<TaskData>>* taskDatas);
  void fillSlots();
  void buildSettingsTexts();
  std::shared_ptr<TaskData> recordOfRow(std::size_t index) const;
  void play(const char* state);
  Routine HideMission();

  // The rows' records beside missionTasks, so that a row destroyed from outside still has its
  // record updated by ChangeTaskStatus.
  std::vector<std::shared_ptr<TaskData>> rowRecords_;
};

}  // namespace esc
