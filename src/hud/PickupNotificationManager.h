#pragma once

#include "platform/core/Assets.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

#include <string>

namespace esc {

template <class T>
class Declaration;
class PickupNotificationText;
class Transform;

// The list of short pickup lines. Every call adds its own line, which removes itself after its
// stay time; nothing keeps a list of them.
class PickupNotificationManager : public Component {
public:
  static constexpr std::string_view typeName = "PickupNotificationManager";
  static void declare(Declaration<PickupNotificationManager>& d);

  void Create(std::string text, Sprite icon = nullptr, float delay = 0, float stayTime = 4);

  Ref<PickupNotificationText> textTemplate;
  Ref<Transform> listParent;

private:
  Routine CreateText(std::string text, Sprite icon, float delay, float stayTime);
};

}  // namespace esc
