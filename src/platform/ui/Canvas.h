#pragma once

#include "platform/scene/Component.h"

#include <glm/vec2.hpp>

namespace esc {

template <class T>
class Declaration;

// How a canvas scales to the screen. Its rectangle is laid out in units of a screen of
// `referenceResolution` pixels; a screen of another size scales those units by its width's
// ratio (matchWidthOrHeight 0), its height's (1), or a blend of the two in between.
class Canvas : public Component {
public:
  static constexpr std::string_view typeName = "Canvas";
  static void declare(Declaration<Canvas>& d);

  static constexpr glm::vec2 standardResolution{1280, 720};

  // Screen pixels per canvas unit on a screen of `width` by `height` pixels.
  static float scale(glm::vec2 referenceResolution, float matchWidthOrHeight, int width, int height);
  float scaleFor(int width, int height) const { return scale(referenceResolution, matchWidthOrHeight, width, height); }

  glm::vec2 referenceResolution = standardResolution;
  float matchWidthOrHeight = 0;
};

}  // namespace esc
