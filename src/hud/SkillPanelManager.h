#pragma once

#include "platform/core/Assets.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

#include <map>
#include <memory>
#include <string>

namespace esc {

template <class T>
class Declaration;
class AnimationController;
class Image;
class Slider;
class TextLabel;
struct SkillProgressProperties;

// The skill progress panel: a table of named progress records, one of which it pops up at a
// time for 3 + 1 s, its bar gliding from the record's previous value to its new one.
class SkillPanelManager : public Component {
public:
  static constexpr std::string_view typeName = "SkillPanelManager";
  static void declare(Declaration<SkillPanelManager>& d);

  void CreateSkillNotification(std::shared_ptr<SkillProgressProperties> newSkillData, bool ShowAfterUpdating);
  // A value of 0 or more becomes the record's new value; below 0 replays its last change.
  void ShowSkillNotification(std::string Title, int newProgressVal = -1);
  void UpdateSkillProgressData(std::shared_ptr<SkillProgressProperties> newData, bool ShowAfterUpdating = true);
  void RemoveSkillProgress(std::string Title);
  void RemoveAllSkillProgress();
  // 0 for a title not in the table.
  float GetValue(std::string title) const;

  void awake() override;

  Ref<TextLabel> titleText;
  Ref<TextLabel> descText;
  Ref<Slider> ProgressBar;
  Ref<Image> Icon;
  Sprite DefaultIcon;
  Ref<AnimationController> AnimCont;
  std::map<std::string, std::shared_ptr<SkillProgressProperties>> SkillProgressDatas;
  static constexpr int ValueSetSpeed = 10;
  RoutineHandle setValueRoutine;
  RoutineHandle showingRoutine;

private:
  Routine SetValue(std::shared_ptr<SkillProgressProperties> record);
  Routine Showing();
  void play(const char* state);
};

}  // namespace esc
