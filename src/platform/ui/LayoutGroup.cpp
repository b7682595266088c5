#include "platform/ui/LayoutGroup.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace esc {

namespace {

constexpr glm::vec2 topLeft{0, 1};

}  // namespace

template <class Visit>
void LayoutGroup::forEachArranged(Visit visit) const {
  for (const Transform* child : transform().children()) {
    const GameObject& object = child->gameObject();
    if (!object.activeSelf()) continue;
    if (auto* rect = object.getComponent<RectTransform>()) visit(*rect);
  }
}

void LayoutGroup::awake() { RectTransform::on(gameObject()); }

void LayoutGroup::layoutArrange() {
  float along = axis_ == Axis::Horizontal ? padding.left : padding.top;
  forEachArranged([&](RectTransform& child) {
    child.anchorMin = child.anchorMax = child.pivot = topLeft;
    if (axis_ == Axis::Horizontal) {
      child.anchoredPosition = {along, -padding.top};
      along += child.width() + spacing;
    } else {
      child.anchoredPosition = {padding.left, -along};
      along += child.height() + spacing;
    }
  });
}

glm::vec2 LayoutGroup::preferredSize() const {
  float along = 0;
  float across = 0;
  int count = 0;
  forEachArranged([&](const RectTransform& child) {
    const bool horizontal = axis_ == Axis::Horizontal;
    along += horizontal ? child.width() : child.height();
    across = std::max(across, horizontal ? child.height() : child.width());
    ++count;
  });
  if (count > 1) along += spacing * static_cast<float>(count - 1);
  const float padX = padding.left + padding.right;
  const float padY = padding.top + padding.bottom;
  return axis_ == Axis::Horizontal ? glm::vec2{along + padX, across + padY} : glm::vec2{across + padX, along + padY};
}

}  // namespace esc
