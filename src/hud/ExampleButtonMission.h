#pragma once

#include "hud/ExampleButtonInterface.h"
#include "hud/TaskData.h"

namespace esc {

// A button that sets the state of one row of the mission on screen.
class ExampleButtonMission : public ExampleButtonInterface {
public:
  static constexpr std::string_view typeName = "ExampleButtonMission";
  static void declare(Declaration<ExampleButtonMission>& d);

  void OnButtonPress() override;

  int TaskNo = 0;
  TaskProgressType taskType = TaskProgressType::pending;
};

}  // namespace esc
