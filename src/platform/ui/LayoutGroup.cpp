/*
 * Measures a group's children and places them in a row or column. layoutArrange first asks
 * preferredSize how much room the content takes, then walks the children with a running offset
 * along the axis. Both go through forEachArranged, so the children that are measured are the same
 * ones that are placed.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"

#include <algorithm>

namespace esc {

namespace {

constexpr glm::vec2 topLeft{0, 1};

}  // namespace

template <class Visit>
void LayoutGroup::forEachArranged(Visit visit) const {
  for (const Transform* child : transform().children()) {
    const GameObject& object = child->gameObject();
    // This tests the child's own flag, not whether its parents are active.
    if (!object.activeSelf()) continue;
    if (auto* rect = object.getComponent<RectTransform>()) visit(*rect);
  }
}

void LayoutGroup::awake() { RectTransform::on(gameObject()); }

// With an alignment other than the top-left, the run of children is moved along the axis, and
// each child across it, within the room the padding leaves.
void LayoutGroup::layoutArrange() {
  const std::optional<UiRect> placed = screenRect(gameObject(), engine().screen());
  // When there is no screen rectangle, the group's sizeDelta stands in for its size.
  const glm::vec2 room = placed ? placed->size() : RectTransform::on(gameObject()).sizeDelta;
  const glm::vec2 content = preferredSize();
  const glm::vec2 spare = room - content;
  const float alongX = horizontalShare(childAlignment);
  const float alongY = verticalShare(childAlignment);
  const bool horizontal = axis_ == Axis::Horizontal;
  const float innerAcross = horizontal ? room.y - padding.top - padding.bottom : room.x - padding.left - padding.right;
  // The content size already includes the padding, so spare is what remains beyond it. With 300
  // units of room, 200 of content, a left padding of 10 and a share of 0.5, a row starts at 10 +
  // 50 = 60.
  float along = horizontal ? padding.left + spare.x * alongX : padding.top + spare.y * alongY;
  forEachArranged([&](RectTransform& child) {
    child.anchorMin = child.anchorMax = child.pivot = topLeft;
    if (horizontal) {
      // Offsets are measured downwards from the top while y points up, hence the minus sign.
      child.anchoredPosition = {along, -(padding.top + (innerAcross - child.height()) * alongY)};
      along += child.width() + spacing;
    } else {
      child.anchoredPosition = {padding.left + (innerAcross - child.width()) * alongX, -along};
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
  // There is one gap fewer than there are children; without the check an empty group would
  // subtract a spacing.
  if (count > 1) along += spacing * static_cast<float>(count - 1);
  const float padX = padding.left + padding.right;
  const float padY = padding.top + padding.bottom;
  return axis_ == Axis::Horizontal ? glm::vec2{along + padX, across + padY} : glm::vec2{across + padX, along + padY};
}

}  // namespace esc
