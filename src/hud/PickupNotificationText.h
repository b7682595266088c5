#pragma once

#include "platform/core/Assets.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

#include <string>

namespace esc {

template <class T>
class Declaration;
class Image;
class TextLabel;

// One pickup line; it owns itself and is destroyed by its own timer.
class PickupNotificationText : public Component {
public:
  static constexpr std::string_view typeName = "PickupNotificationText";
  static void declare(Declaration<PickupNotificationText>& d);

  // `delay` is the line's lifetime in seconds.
  void Set(std::string text, Sprite icon, float delay);

  Ref<TextLabel> pickuptext;
  Ref<Image> Icon;
};

}  // namespace esc
