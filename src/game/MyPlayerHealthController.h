#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace esc {

template <class T>
class Declaration;
class DelayedEvents;
class PlayerController;

// Fires a scene event once the player's health has run out.
class MyPlayerHealthController : public Component {
public:
  static constexpr std::string_view typeName = "MyPlayerHealthController";
  static void declare(Declaration<MyPlayerHealthController>& d);

  void CheckPlayerHealth(int index);

  Ref<PlayerController> playerController;
  Ref<DelayedEvents> doEvents;
};

}  // namespace esc
