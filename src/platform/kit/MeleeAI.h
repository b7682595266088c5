#pragma once

#include "platform/scene/Component.h"

namespace esc {

template <class T>
class Declaration;

// An enemy of the character controller kit that fights up close; the game shows its health.
class MeleeAI : public Component {
public:
  static constexpr std::string_view typeName = "MeleeAI";
  static void declare(Declaration<MeleeAI>& d);

  float currentHealth = 100;
};

}  // namespace esc
