#include "hud/InputIconManager.h"

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"

namespace esc {

void InputIconManager::declare(Declaration<InputIconManager>& d) {
  using I = InputIconManager;
  d.field("KeyboardLight", &I::KeyboardLight)
      .field("KeyboardDark", &I::KeyboardDark)
      .field("KeyboardData", &I::KeyboardData)
      .op("GetIconCode", &I::GetIconCode);
}

// The HUD switches this panel off when it is created, which may come before this component
// ever ran; the first lookup then builds the table.
void InputIconManager::awake() { buildTable(); }

void InputIconManager::update() {
  if (engine().input().getKeyDown(KeyCode::Joystick2Button4)) log().info("asasa");
}

std::string InputIconManager::GetIconCode(int keycode) {
  buildTable();
  auto found = InputIconsDic.find(keycode);
  return found == InputIconsDic.end() ? std::string() : "<sprite=" + std::to_string(found->second.Index) + ">";
}

void InputIconManager::buildTable() {
  if (built_) return;
  built_ = true;
  for (const InputIconData& entry : KeyboardData) {
    if (!InputIconsDic.emplace(entry.Key, entry).second) {
      log().error("InputIconManager: key " + std::to_string(entry.Key) +
                  " is in KeyboardData twice; the table ends before its second entry");
      return;
    }
  }
}

}  // namespace esc
