#pragma once

#include "platform/core/Screen.h"

#include <glm/mat2x2.hpp>
#include <glm/vec2.hpp>
#include <optional>

namespace esc {

class GameObject;
class RectTransform;

// A UI object's rectangle as it lands on the screen: screen pixels from the bottom-left corner,
// y up. The rectangle is `min` to `max` in the object's own units around its pivot; `axes` takes
// those units to pixels, with the canvas's scale, the objects' Transform scales and their turns
// about the screen's normal in it.
struct UiRect {
  glm::vec2 origin{0, 0};  // the pivot
  glm::mat2 axes{1};
  glm::vec2 min{0, 0};
  glm::vec2 max{0, 0};
  // How far in from `min` and `max` the screen's safe area begins, in the same units: 0 but on
  // a canvas and on what stretches across it.
  glm::vec2 insetLow{0, 0};
  glm::vec2 insetHigh{0, 0};

  glm::vec2 toScreen(glm::vec2 local) const { return origin + axes * local; }
  // The inverse of toScreen; a rectangle scaled to nothing maps every point to its pivot.
  glm::vec2 toLocal(glm::vec2 screen) const;
  bool contains(glm::vec2 screen) const;
  glm::vec2 size() const { return max - min; }
  glm::vec2 center() const { return toScreen((min + max) * 0.5f); }
  // The rectangle's width and height in pixels.
  glm::vec2 pixelSize() const;
  // Pixels per unit upward, for sizes such as a font's.
  float pixelsPerUnit() const;
};

// The rules, in one place, for where every UI object is drawn and hit:
// - A canvas is an object with a RectTransform whose ancestors have none. It covers the whole
//   screen, in units of its Canvas component's reference resolution (1280 by 720 without one).
// - Below it, an object with a RectTransform is placed in its parent's rectangle by its anchors,
//   pivot, anchoredPosition and sizeDelta; one without takes its parent's rectangle.
// - The screen's safe area (its insets) keeps what is placed clear of a notch or rounded
//   corners: along each axis an object is anchored within the safe part of its parent, unless
//   its anchors stretch it across the whole parent on that axis (anchors 0 and 1), as a
//   background or a full-screen fade does. Such an object covers the edges, and its own
//   children are anchored within the safe part again.
// - The Transform's local scale (x, y) and turn scale and turn the object and its children
//   about its pivot; its local position is not used (screen markers place themselves through
//   placePivotAt below).

// The canvas object's rectangle on a screen of that size.
UiRect canvasRect(const GameObject& canvas, const Screen& screen);
// The rectangle of a canvas that scales `reference` to the screen as a Canvas component does.
UiRect canvasRect(const Screen& screen, glm::vec2 reference, float matchWidthOrHeight);
// The rectangle of a canvas at `scale` screen pixels per unit.
UiRect canvasRect(const Screen& screen, float scale);
// The rectangle of `object` inside its parent's rectangle `parent`.
UiRect placeInParent(const GameObject& object, const UiRect& parent);
// The object's rectangle, found by walking up to its canvas; nullopt when it lies in none.
std::optional<UiRect> screenRect(const GameObject& object, const Screen& screen);
// Whether the object is a canvas by the rules above.
bool isCanvas(const GameObject& object);
// Sets the anchoredPosition that puts the object's pivot on `screenPoint` (pixels, y up).
// A canvas, or an object in none, is left as it is.
void placePivotAt(RectTransform& rect, glm::vec2 screenPoint, const Screen& screen);

}  // namespace esc
