#pragma once

#include "platform/core/Assets.h"
#include "platform/core/Color.h"
#include "platform/scene/Component.h"

namespace esc {

template <class T>
class Declaration;

class Image : public Component {
public:
  static constexpr std::string_view typeName = "Image";
  static void declare(Declaration<Image>& d);

  void awake() override;

  Sprite sprite;
  Color color = Color::white();
};

}  // namespace esc
