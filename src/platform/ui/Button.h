#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/SceneEvent.h"

namespace esc {

template <class T>
class Declaration;

class Button : public Component {
public:
  static constexpr std::string_view typeName = "Button";
  static void declare(Declaration<Button>& d);

  void awake() override;

  // Presses the button: runs onClick when it is interactable and its object is shown.
  void Click();

  SceneEvent onClick;
  bool interactable = true;
};

}  // namespace esc
