#include "platform/ui/Button.h"

#include "platform/reflect/Declaration.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace esc {

void Button::declare(Declaration<Button>& d) {
  d.field("onClick", &Button::onClick).field("interactable", &Button::interactable).op("Click", &Button::Click);
}

void Button::awake() { RectTransform::on(gameObject()); }

void Button::Click() {
  if (interactable && gameObject().activeInHierarchy()) onClick.invoke(engine());
}

}  // namespace esc
