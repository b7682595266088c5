#pragma once

#include "hud/InputIconData.h"
#include "platform/core/Assets.h"
#include "platform/scene/Component.h"

#include <map>
#include <string>
#include <vector>

namespace esc {

template <class T>
class Declaration;

// Turns a key code into the inline picture tag of its key for text labels.
class InputIconManager : public Component {
public:
  static constexpr std::string_view typeName = "InputIconManager";
  static void declare(Declaration<InputIconManager>& d);

  // "<sprite=N>" for a key in the table, otherwise empty.
  std::string GetIconCode(int keycode);

  void awake() override;
  void update() override;

  Sprite KeyboardLight;
  Sprite KeyboardDark;
  std::vector<InputIconData> KeyboardData;
  std::map<int, InputIconData> InputIconsDic;

private:
  // Once, from KeyboardData in order; a key seen twice ends the table there.
  void buildTable();

  bool built_ = false;
};

}  // namespace esc
