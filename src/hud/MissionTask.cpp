/*
 * Runs one task row: a task record's text goes into the label, its progress state picks the colour
 * and icon, and named animation states show, change and hide the row. SetUp, ChangeType and
 * ChangeTypeWithAnim all end in applyLook, so the styling of a state lives in one place. Hiding is
 * a routine that waits, animates and then deactivates or destroys the row, and hidingRoutine keeps
 * its handle so that a later call can cancel it.
 */
#include "hud/MissionTask.h"

#include "hud/AnimationController.h"
#include "hud/TaskData.h"
#include "platform/core/Color.h"
#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace esc {

namespace {

// Seconds left for the "Hide" animation before the row goes; a longer clip would be cut off.
constexpr double rowHideSeconds = 0.8;

}  // namespace

void MissionTask::declare(Declaration<MissionTask>& d) {
  d.field("taskText", &MissionTask::taskText)
      .field("taskStatusIcon", &MissionTask::taskStatusIcon)
      .field("animCont", &MissionTask::animCont)
      .field("pendingImage", &MissionTask::pendingImage)
      .field("failedImage", &MissionTask::failedImage)
      .field("skippedImage", &MissionTask::skippedImage)
      .field("compeleteImage", &MissionTask::compeleteImage)
      .field("taskData", &MissionTask::taskData)
      .op("SetUp", &MissionTask::SetUp)
      .op("Show", &MissionTask::Show)
      .op("ShowWithDelay", &MissionTask::ShowWithDelay)
      .op("HideWithDelay", &MissionTask::HideWithDelay, false)
      .op("ChangeTypeWithAnim", &MissionTask::ChangeTypeWithAnim)
      .op("ChangeType", &MissionTask::ChangeType);
}

void MissionTask::awake() { animCont = gameObject().getComponent<AnimationController>(); }

void MissionTask::SetUp(std::shared_ptr<TaskData> data) {
  // Looked up here as well, so that a row set up before its awake has run can still animate.
  if (!animCont) animCont = gameObject().getComponent<AnimationController>();
  taskData = std::move(data);
  // A null record leaves the previous text and look on the row.
  if (!taskData) return;
  if (TextLabel* label = taskText.get()) label->setText(taskData->taskText);
  applyLook(taskData->progressType);
}

void MissionTask::Show() { play("Show"); }

// This delayed call is not tracked by hidingRoutine, so stopping a hide does not cancel it.
void MissionTask::ShowWithDelay(float delay) { invoke("Show", delay); }

void MissionTask::HideWithDelay(float delay, bool remove) {
  // The newest hide replaces the older one: a 5 second delay followed at once by a 1 second delay
  // removes the row after about 1.8 seconds.
  if (hidingRoutine.isSet()) stopRoutine(hidingRoutine);
  if (gameObject().activeInHierarchy()) hidingRoutine = startRoutine(Hiding(delay, remove));
}

// Changes only what is on screen; the record's progressType is left to the caller.
void MissionTask::ChangeTypeWithAnim(TaskProgressType newType) {
  play("Change");
  applyLook(newType);
}

// Unlike the animated change, this also cancels a pending hide, so the row stays.
void MissionTask::ChangeType(TaskProgressType newType) {
  if (hidingRoutine.isSet()) stopRoutine(hidingRoutine);
  applyLook(newType);
}

Routine MissionTask::Hiding(float delay, bool remove) {
  co_await Wait::seconds(delay);
  play("Hide");
  co_await Wait::seconds(rowHideSeconds);
  if (remove) {
    engine().destroy(gameObject());
  } else {
    gameObject().setActive(false);
  }
}

void MissionTask::applyLook(TaskProgressType type) {
  Color color;
  const Sprite* icon = nullptr;
  switch (type) {
    case TaskProgressType::pending:
      color = Color::white();
      icon = &pendingImage;
      break;
    case TaskProgressType::failed:
      color = Color::red();
      icon = &failedImage;
      break;
    case TaskProgressType::skipped:
      color = Color::yellow();
      icon = &skippedImage;
      break;
    case TaskProgressType::completed:
      color = Color::green();
      icon = &compeleteImage;
      break;
    default:
      return;  // a state read from a number outside the four
  }
  if (TextLabel* label = taskText.get()) label->color = color;
  if (Image* image = taskStatusIcon.get()) image->sprite = *icon;
}

void MissionTask::play(const char* state) {
  if (AnimationController* controller = animCont.get()) controller->Play(state);
}

}  // namespace esc
