#pragma once

#include "hud/ExampleButtonInterface.h"

namespace esc {

// A button that plays a crosshair effect: 0 idle, 1 highlight, 2 shoot, 3 hit; any other
// number only plays the press.
class ExampleButtonCrosshair : public ExampleButtonInterface {
public:
  static constexpr std::string_view typeName = "ExampleButtonCrosshair";
  static void declare(Declaration<ExampleButtonCrosshair>& d);

  void OnButtonPress() override;

  int Effect = 0;
};

}  // namespace esc
