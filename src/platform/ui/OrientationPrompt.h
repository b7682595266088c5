#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace esc {

class GameObject;
template <class T>
class Declaration;

// Asks for the phone to be turned: `prompt` is shown while the screen is taller than wide and
// hidden otherwise, checked every frame (the screen turns and resizes at any time).
class OrientationPrompt : public Component {
public:
  static constexpr std::string_view typeName = "OrientationPrompt";
  static void declare(Declaration<OrientationPrompt>& d);

  void update() override;

  Ref<GameObject> prompt;
};

}  // namespace esc
