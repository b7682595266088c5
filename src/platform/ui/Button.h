#pragma once

#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneEvent.h"

namespace esc {

template <class T>
class Declaration;
class Image;
class UiPointer;

// A button: the pointer (a click is a press and a release over it), a touch, the keyboard's
// Enter on the focused button, or a scene event press it. Its look tints its target image:
// normal, under the pointer, focused by the keyboard, held down, or not interactable.
class Button : public Component {
public:
  static constexpr std::string_view typeName = "Button";
  static void declare(Declaration<Button>& d);

  void awake() override;
  void lateUpdate() override;
  void onDisable() override;

  // Presses the button: runs onClick when it is interactable and its object is shown.
  void Click();

  // Held down by the pointer or a finger, which is still over it.
  bool pressed() const;
  // The keyboard's focus is on it.
  bool focused() const;

  SceneEvent onClick;
  bool interactable = true;
  // The image the look tints; the image on the button's own object when left unset.
  Ref<Image> targetGraphic;
  Color normalColor = Color::white();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color selectedColor{0.86f, 0.92f, 1, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

private:
  Color look() const;
  void tint(Color look);

  UiPointer* pointer_ = nullptr;
  // The image's own colour, kept while a tint other than white is on it.
  Color untinted_;
  bool tinted_ = false;
};

}  // namespace esc
