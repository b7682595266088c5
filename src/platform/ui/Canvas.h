#pragma once

#include "platform/scene/Component.h"

#include <array>
#include <glm/vec2.hpp>

namespace esc {

template <class T>
class Declaration;
template <class E>
struct EnumNames;

// MatchWidthOrHeight follows matchWidthOrHeight; Expand scales the reference down until all of
// it fits on the screen, whatever its shape; Shrink scales it until it covers the screen.
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

template <>
struct EnumNames<ScreenMatchMode> {
  static constexpr std::array names{"MatchWidthOrHeight", "Expand", "Shrink"};
};

// How a canvas scales to the screen. Its rectangle is laid out in units of a screen of
// `referenceResolution` pixels; a screen of another size scales those units by its width's
// ratio (matchWidthOrHeight 0), its height's (1), or a blend of the two in between; or, by
// `screenMatchMode`, by the smaller ratio (Expand: the whole reference stays on a phone held
// sideways or a square window) or the larger (Shrink).
class Canvas : public Component {
public:
  static constexpr std::string_view typeName = "Canvas";
  static void declare(Declaration<Canvas>& d);

  static constexpr glm::vec2 standardResolution{1280, 720};

  // Screen pixels per canvas unit on a screen of `width` by `height` pixels.
  static float scale(glm::vec2 referenceResolution, float matchWidthOrHeight, int width, int height);
  static float scale(glm::vec2 referenceResolution, ScreenMatchMode mode, float matchWidthOrHeight, int width, int height);
  float scaleFor(int width, int height) const {
    return scale(referenceResolution, screenMatchMode, matchWidthOrHeight, width, height);
  }

  glm::vec2 referenceResolution = standardResolution;
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0;
};

}  // namespace esc
