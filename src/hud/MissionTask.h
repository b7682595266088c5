/*
 * Declares the component behind one mission row: SetUp hands it a task record, and the other
 * operations animate, restyle or retire what that put on screen.
 */
#pragma once

#include "platform/core/Assets.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

#include <memory>

namespace esc {

template <class T>
class Declaration;
class AnimationController;
class Image;
class TextLabel;
struct TaskData;
enum class TaskProgressType;

// One row of the mission panel: a task's text and status icon, styled by the task's state.
class MissionTask : public Component {
public:
  static constexpr std::string_view typeName = "MissionTask";
  static void declare(Declaration<MissionTask>& d);

  void SetUp(std::shared_ptr<TaskData> data);
  void Show();
  void ShowWithDelay(float delay);
  // With `remove` the row's object is destroyed after the animation, otherwise it is only
  // deactivated and can be used again.
  void HideWithDelay(float delay, bool remove = false);
  void ChangeTypeWithAnim(TaskProgressType newType);
  void ChangeType(TaskProgressType newType);

  void awake() override;

  Ref<TextLabel> taskText;
  Ref<Image> taskStatusIcon;
  Ref<AnimationController> animCont;
  Sprite pendingImage;
  Sprite failedImage;
  Sprite skippedImage;
  Sprite compeleteImage;
  // Shared with the caller of SetUp; the row reads it but does not write to it.
  std::shared_ptr<TaskData> taskData;
  RoutineHandle hidingRoutine;

private:
  Routine Hiding(float delay, bool remove);
  void applyLook(TaskProgressType type);
  void play(const char* state);
};

}  // namespace esc
