#pragma once

#include "hud/ExampleButtonInterface.h"

namespace esc {

// A button that raises the skill record "Progress" by valIncrease a press. Its running value
// is its own: it is never reset, not even when the record is removed and made again.
class ExampleButtonSkillBar : public ExampleButtonInterface {
public:
  static constexpr std::string_view typeName = "ExampleButtonSkillBar";
  static void declare(Declaration<ExampleButtonSkillBar>& d);

  void OnButtonPress() override;

  int valIncrease = 5;
  int value = 0;
};

}  // namespace esc
