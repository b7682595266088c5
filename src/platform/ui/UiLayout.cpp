/*
 * Works out where UI objects land on the screen, in pixels. screenRect() climbs to the topmost
 * ancestor with a RectTransform, takes that canvas's rectangle, and places one object after
 * another inside its parent's until it reaches the one asked for. Nothing is kept between calls,
 * so a result reflects the transforms and screen of that moment. placePivotAt() goes the other
 * way, from a pixel back to an anchoredPosition.
 */
#include "platform/ui/UiLayout.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/matrix.hpp>

namespace esc {

namespace {

// Axes whose determinant is smaller than this count as flat and are not inverted; a uniform scale
// below one millionth falls under it.
constexpr float degenerate = 1e-12f;

// Where the anchors put the pivot of `rect` before its anchoredPosition, and its size, in the
// units of the parent's rectangle around the parent's pivot.
struct Anchored {
  glm::vec2 reference;
  glm::vec2 size;
};

// Anchors beyond 0 and 1 count as stretched too.
bool stretchesAcross(const RectTransform& rect, int axis) { return rect.anchorMin[axis] <= 0 && rect.anchorMax[axis] >= 1; }

// In a parent from -640 to 640 with a low inset of 80, an object pinned at anchor 0 has its
// reference at -560, clear of the inset. One with anchors 0 and 1 ignores the inset: with pivot
// 0.5 and a sizeDelta of -40 its reference is 0 and its size 1240.
Anchored anchored(const RectTransform& rect, const UiRect& parent) {
  glm::vec2 edgeLow = parent.min;
  glm::vec2 edgeHigh = parent.max;
  for (int axis = 0; axis < 2; ++axis) {
    if (stretchesAcross(rect, axis)) continue;
    edgeLow[axis] += parent.insetLow[axis];
    edgeHigh[axis] -= parent.insetHigh[axis];
  }
  const glm::vec2 span = edgeHigh - edgeLow;
  const glm::vec2 low = edgeLow + rect.anchorMin * span;
  const glm::vec2 high = edgeLow + rect.anchorMax * span;
  return {low + (high - low) * rect.pivot, (high - low) + rect.sizeDelta};
}

// An object stretched across its parent on an axis reaches into the parent's insets there; it
// keeps what of them it covers, in its own units. A turned object keeps none.
void inheritInsets(UiRect& placed, const RectTransform& rect, const UiRect& parent, glm::vec2 pivotInParent,
                   const glm::mat2& ownAxes) {
  if (ownAxes[0][1] != 0 || ownAxes[1][0] != 0) return;
  for (int axis = 0; axis < 2; ++axis) {
    const float scale = ownAxes[axis][axis];
    // A mirrored or flattened axis is left without insets, which also keeps the divisions below
    // away from zero.
    if (!stretchesAcross(rect, axis) || !(scale > 0)) continue;
    const float low = pivotInParent[axis] + placed.min[axis] * scale;
    const float high = pivotInParent[axis] + placed.max[axis] * scale;
    const float safeLow = parent.min[axis] + parent.insetLow[axis];
    const float safeHigh = parent.max[axis] - parent.insetHigh[axis];
    const float size = placed.max[axis] - placed.min[axis];
    // With a parent edge at -640 and an inset of 80, safeLow is -560. An unscaled child reaching
    // -640 inherits 80; at scale 0.5 it reaches only -320, and the negative result is clamped to
    // 0.
    placed.insetLow[axis] = std::clamp((safeLow - low) / scale, 0.0f, std::max(size, 0.0f));
    // Limited to what the low inset leaves, so the two never cross.
    placed.insetHigh[axis] = std::clamp((high - safeHigh) / scale, 0.0f, std::max(size - placed.insetLow[axis], 0.0f));
  }
}

// The Transform's turn and scale seen on the screen's plane.
glm::mat2 planeAxes(const Transform& t) {
  // Each column is one axis with its depth dropped, so a tilt narrows the object: a 60 degree turn
  // about y halves its width on the screen.
  const glm::mat3 turn = glm::mat3_cast(t.localRotation());
  const glm::vec3 scale = t.localScale();
  return glm::mat2(glm::vec2(turn[0]) * scale.x, glm::vec2(turn[1]) * scale.y);
}

}  // namespace

glm::vec2 UiRect::toLocal(glm::vec2 screen) const {
  if (std::abs(glm::determinant(axes)) < degenerate) return {0, 0};
  return glm::inverse(axes) * (screen - origin);
}

bool UiRect::contains(glm::vec2 screen) const {
  // Tested here as well, because toLocal() answers {0, 0} for a flat rectangle, and that point
  // could pass the bounds test wherever the pointer is.
  if (std::abs(glm::determinant(axes)) < degenerate) return false;
  const glm::vec2 local = toLocal(screen);
  return local.x >= min.x && local.x <= max.x && local.y >= min.y && local.y <= max.y;
}

// Uses the lengths of the axes, so a turn does not change the result and a negative size still
// gives positive pixels.
glm::vec2 UiRect::pixelSize() const {
  const glm::vec2 s = size();
  return {glm::length(axes[0]) * std::abs(s.x), glm::length(axes[1]) * std::abs(s.y)};
}

float UiRect::pixelsPerUnit() const { return glm::length(axes[1]); }

bool isCanvas(const GameObject& object) {
  if (!object.getComponent<RectTransform>()) return false;
  for (const Transform* t = object.transform().parent(); t; t = t->parent()) {
    if (t->gameObject().getComponent<RectTransform>()) return false;
  }
  return true;
}

UiRect canvasRect(const GameObject& canvas, const Screen& screen) {
  const auto* settings = canvas.getComponent<Canvas>();
  return settings ? canvasRect(screen, settings->scaleFor(screen.width, screen.height))
                  : canvasRect(screen, Canvas::standardResolution, 0);
}

UiRect canvasRect(const Screen& screen, glm::vec2 reference, float matchWidthOrHeight) {
  const float scale = Canvas::scale(reference, matchWidthOrHeight, screen.width, screen.height);
  return canvasRect(screen, scale);
}

UiRect canvasRect(const Screen& screen, float scale) {
  const glm::vec2 pixels(static_cast<float>(screen.width), static_cast<float>(screen.height));
  // A 1920 by 1080 screen at scale 1.5 gives half extents of 640 by 360 units. The scale must not
  // be zero.
  const glm::vec2 half = pixels / (2 * scale);
  UiRect rect;
  rect.origin = pixels * 0.5f;
  rect.axes = glm::mat2(scale);
  rect.min = -half;
  rect.max = half;
  // Insets that meet or cross leave a safe area of one line through their meeting point.
  const SafeInsets& in = screen.safeInsets;
  const glm::vec2 low = glm::max(glm::vec2(in.left, in.bottom), glm::vec2(0)) / scale;
  const glm::vec2 high = glm::max(glm::vec2(in.right, in.top), glm::vec2(0)) / scale;
  const glm::vec2 size = 2.0f * half;
  for (int axis = 0; axis < 2; ++axis) {
    const float total = low[axis] + high[axis];
    // On a width of 100 units, insets of 80 and 120 total 200, so both are halved to 40 and 60 and
    // meet at 40 from the low edge. Negative insets were already raised to 0.
    const float fit = total > size[axis] && total > 0 ? size[axis] / total : 1.0f;
    rect.insetLow[axis] = low[axis] * fit;
    rect.insetHigh[axis] = high[axis] * fit;
  }
  return rect;
}

// An object without a RectTransform shares its parent's rectangle and pivot, but its own scale and
// turn still apply to it and its children.
UiRect placeInParent(const GameObject& object, const UiRect& parent) {
  UiRect placed;
  glm::vec2 pivotInParent(0, 0);
  const glm::mat2 ownAxes = planeAxes(object.transform());
  if (const auto* rect = object.getComponent<RectTransform>()) {
    const Anchored a = anchored(*rect, parent);
    pivotInParent = a.reference + rect->anchoredPosition;
    // Bounds are counted from the pivot: a size of 200 with pivot 0.25 runs from -50 to 150.
    placed.min = -rect->pivot * a.size;
    placed.max = (glm::vec2(1) - rect->pivot) * a.size;
    if (parent.insetLow != glm::vec2(0) || parent.insetHigh != glm::vec2(0)) {
      inheritInsets(placed, *rect, parent, pivotInParent, ownAxes);
    }
  } else {
    placed.min = parent.min;
    placed.max = parent.max;
    placed.insetLow = parent.insetLow;
    placed.insetHigh = parent.insetHigh;
  }
  placed.origin = parent.toScreen(pivotInParent);
  // The parent's axes stand on the left, so the object's own turn and scale act first, inside the
  // parent's.
  placed.axes = parent.axes * ownAxes;
  return placed;
}

namespace {

// Recurses up to the canvas and places on the way back down. `canvas` must be the object or one of
// its ancestors, or the climb runs out of parents.
UiRect rectBelow(const GameObject& object, const GameObject& canvas, const Screen& screen) {
  if (&object == &canvas) return canvasRect(canvas, screen);
  return placeInParent(object, rectBelow(object.transform().parent()->gameObject(), canvas, screen));
}

}  // namespace

std::optional<UiRect> screenRect(const GameObject& object, const Screen& screen) {
  const GameObject* canvas = nullptr;
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    // Keeps climbing after the first match, as the canvas is the topmost ancestor with a
    // RectTransform.
    if (t->gameObject().getComponent<RectTransform>()) canvas = &t->gameObject();
  }
  if (!canvas) return std::nullopt;
  return rectBelow(object, *canvas, screen);
}

void placePivotAt(RectTransform& rect, glm::vec2 screenPoint, const Screen& screen) {
  const Transform* parent = rect.transform().parent();
  if (!parent) return;
  const std::optional<UiRect> room = screenRect(parent->gameObject(), screen);
  if (!room) return;
  // The reference comes from the anchors, the pivot and the parent alone, so the old
  // anchoredPosition does not affect the new one.
  rect.anchoredPosition = room->toLocal(screenPoint) - anchored(rect, *room).reference;
}

}  // namespace esc
