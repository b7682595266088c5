#pragma once

#include "platform/scene/Component.h"

#include <glm/vec2.hpp>

namespace esc {

template <class T>
class Declaration;

// The rectangle of a UI object, beside its Transform: where it sits and how large it is.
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
};

}  // namespace esc
