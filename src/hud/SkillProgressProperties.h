#pragma once

#include "platform/core/Assets.h"

#include <string>
#include <string_view>

namespace esc {

template <class R>
class Record;

// One named progress record of the skill panel. It is shared, not copied: the panel's table
// holds the caller's record, so changes the caller makes show at its next display.
struct SkillProgressProperties {
  SkillProgressProperties() = default;
  SkillProgressProperties(std::string title, int progressValue_, int maxValue_, std::string description,
                          Sprite iconImage)
      : Title(std::move(title)),
        progressValue(static_cast<float>(progressValue_)),
        maxValue(static_cast<float>(maxValue_)),
        Description(std::move(description)),
        IconImage(std::move(iconImage)) {}
  SkillProgressProperties(std::string title, int progressValue_, int maxValue_, std::string description)
      : SkillProgressProperties(std::move(title), progressValue_, maxValue_, std::move(description), nullptr) {}
  SkillProgressProperties(std::string title, int progressValue_, int maxValue_)
      : SkillProgressProperties(std::move(title), progressValue_, maxValue_, "", nullptr) {}

  static constexpr std::string_view typeName = "SkillProgressProperties";
  static void declare(Record<SkillProgressProperties>& r);

  float GetPrevVal() const { return prevVal; }
  void ChangeProgressValue(int newVal) {
    prevVal = progressValue;
    progressValue = static_cast<float>(newVal);
  }

  std::string Title;  // the key in the panel's table, compared exactly
  float progressValue = 0;
  float prevVal = 0;  // where the bar starts from
  float maxValue = 0;
  std::string Description;  // empty: the panel shows the value line "+value/max"
  Sprite IconImage;         // none: the panel's default icon
};

}  // namespace esc
