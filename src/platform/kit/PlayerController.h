#pragma once

#include "platform/scene/Component.h"

namespace esc {

template <class T>
class Declaration;

// The first-person player of the character controller kit; the game reads its health.
class PlayerController : public Component {
public:
  static constexpr std::string_view typeName = "PlayerController";
  static void declare(Declaration<PlayerController>& d);

  float currentHealth = 100;
};

}  // namespace esc
