#pragma once

#include "platform/scene/Component.h"

namespace esc {

class Transform;
template <class T>
class Declaration;

// The first-person player of the character controller kit; the game reads its health. With a
// walking speed it walks on the "Horizontal" and "Vertical" axes, along the ground in the
// direction its view faces.
class PlayerController : public Component {
public:
  static constexpr std::string_view typeName = "PlayerController";
  static void declare(Declaration<PlayerController>& d);

  void update() override;

  float currentHealth = 100;
  float walkSpeed = 0;        // metres per second; 0 stands still
  Transform* view = nullptr;  // whose heading "forward" means; unset: the player's own
};

}  // namespace esc
