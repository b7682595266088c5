#pragma once

#include "platform/scene/Component.h"

#include <glm/vec2.hpp>

namespace esc {

template <class T>
class Declaration;

// The rectangle of a UI object, beside its Transform, in canvas units (y up). The anchors are
// fractions of the parent's rectangle: equal anchors pin a point, apart they stretch the
// rectangle with the parent by `sizeDelta` more than the anchored box. `anchoredPosition` is the
// pivot's offset from the point of the anchored box that the pivot names. The defaults (all
// 0.5) centre the rectangle on its parent's centre. UiLayout.h turns this into screen pixels.
class RectTransform : public Component {
public:
  static constexpr std::string_view typeName = "RectTransform";
  static void declare(Declaration<RectTransform>& d);

  // The object's rectangle, added when it has none yet.
  static RectTransform& on(GameObject& object);

  float width() const { return sizeDelta.x; }
  float height() const { return sizeDelta.y; }

  glm::vec2 anchoredPosition{0, 0};
  glm::vec2 sizeDelta{100, 100};
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
};

}  // namespace esc
