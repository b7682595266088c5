/*
 * Exposes the rectangle's fields to reflection and gives objects a rectangle on demand.
 */
#include "platform/ui/RectTransform.h"

#include "platform/reflect/Declaration.h"
#include "platform/scene/GameObject.h"

namespace esc {

void RectTransform::declare(Declaration<RectTransform>& d) {
  d.field("anchoredPosition", &RectTransform::anchoredPosition)
      .field("sizeDelta", &RectTransform::sizeDelta)
      .field("anchorMin", &RectTransform::anchorMin)
      .field("anchorMax", &RectTransform::anchorMax)
      .field("pivot", &RectTransform::pivot);
}

// Repeated calls return the same component, so waking and layout code can both ask without adding
// a second.
RectTransform& RectTransform::on(GameObject& object) {
  if (auto* rect = object.getComponent<RectTransform>()) return *rect;
  return object.addComponent<RectTransform>();
}

}  // namespace esc
