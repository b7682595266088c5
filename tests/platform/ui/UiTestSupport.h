#pragma once

#include "platform/reflect/Declaration.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneEvent.h"

namespace esc::ui_test {

// The target of scene events under test: counts how often its operation ran.
class PressCounter : public Component {
public:
  static constexpr std::string_view typeName = "UiTestPressCounter";
  static void declare(Declaration<PressCounter>& d) { d.op("Press", &PressCounter::Press); }

  void Press() { ++presses; }

  int presses = 0;
};

// An event that calls PressCounter.Press on `target`.
inline SceneEvent pressEvent(GameObject& target) {
  registerType<PressCounter>();  // so that the event can find the type by name
  return SceneEvent{{SceneCall{Ref<GameObject>(&target), std::string(PressCounter::typeName), "Press", {}}}};
}

}  // namespace esc::ui_test
