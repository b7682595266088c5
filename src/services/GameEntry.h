#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

#include <string>

namespace esc {

template <class T>
class Declaration;
class Image;
class TextLabel;

// One entry of the more-games list: the game's icon and name, and its page opened on a tap.
class GameEntry : public Component {
public:
  static constexpr std::string_view typeName = "GameEntry";
  static void declare(Declaration<GameEntry>& d);

  void GoToUrl();

  int index = 0;
  std::string GameUrl;
  Ref<Image> IconImage;
  Ref<TextLabel> Title;
};

}  // namespace esc
