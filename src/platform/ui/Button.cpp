/*
 * Ties a button's state to the colour of its image and to its click event. awake finds the image
 * and the pointer state; after that each lateUpdate chooses a colour with look and has tint
 * multiply it onto the image's own colour. Disabling the button passes white to tint, which puts
 * the image's own colour back.
 */
#include "platform/ui/Button.h"

#include "platform/reflect/Declaration.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiPointer.h"

namespace esc {

namespace {

Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

void Button::declare(Declaration<Button>& d) {
  d.field("onClick", &Button::onClick)
      .field("interactable", &Button::interactable)
      .field("targetGraphic", &Button::targetGraphic)
      .field("normalColor", &Button::normalColor)
      .field("highlightedColor", &Button::highlightedColor)
      .field("pressedColor", &Button::pressedColor)
      .field("selectedColor", &Button::selectedColor)
      .field("disabledColor", &Button::disabledColor)
      .readOnly("pressed", &Button::pressed)
      .readOnly("focused", &Button::focused)
      .op("Click", &Button::Click);
}

void Button::awake() {
  RectTransform::on(gameObject());
  // An image that is already set wins. If none is found either, tint returns early and the button
  // works without a look.
  if (!targetGraphic) targetGraphic = gameObject().getComponent<Image>();
  pointer_ = &UiPointer::of(engine());
}

void Button::lateUpdate() { tint(look()); }

// A hidden button shows its own colours when it comes back.
void Button::onDisable() { tint(Color::white()); }

void Button::Click() {
  if (interactable && gameObject().activeInHierarchy()) onClick.invoke(engine());
}

// pointer_ is null until awake has run, and the button then reports itself as not pressed.
bool Button::pressed() const { return pointer_ && pointer_->isPressed(*this); }

bool Button::focused() const { return pointer_ && pointer_->focused() == this; }

Color Button::look() const {
  // The order is the priority: a disabled button ignores the pointer, and a held one shows as
  // pressed even when it also has the focus.
  if (!interactable) return disabledColor;
  if (pressed()) return pressedColor;
  if (focused()) return selectedColor;
  if (pointer_ && pointer_->hovered() == this) return highlightedColor;
  return normalColor;
}

// The image's own colour stays what the game last set while the button looks normal, so a
// tint never overwrites it for good.
void Button::tint(Color look) {
  Image* image = targetGraphic.get();
  if (!image) return;
  if (look == Color::white()) {
    if (tinted_) image->color = untinted_;
    tinted_ = false;
    return;
  }
  // The colour is saved only when a tint begins. Saving it every frame would multiply tints
  // together: 0.78, then about 0.61, and so on towards black.
  if (!tinted_) untinted_ = image->color;
  tinted_ = true;
  image->color = times(untinted_, look);
}

}  // namespace esc
