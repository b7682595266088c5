/*
 * Works out how many screen pixels one canvas unit covers. The overload with a mode computes
 * Expand and Shrink itself and passes everything else, unusable sizes included, to the logarithmic
 * blend.
 */
#include "platform/ui/Canvas.h"

#include "platform/reflect/Declaration.h"

#include <algorithm>
#include <cmath>

namespace esc {

void Canvas::declare(Declaration<Canvas>& d) {
  d.field("referenceResolution", &Canvas::referenceResolution)
      .field("screenMatchMode", &Canvas::screenMatchMode)
      .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}

// The blend is in logarithms, so that a screen twice as wide and half as high with a match of
// 0.5 keeps the reference scale.
float Canvas::scale(glm::vec2 referenceResolution, float matchWidthOrHeight, int width, int height) {
  // Written as a negated comparison so that a NaN resolution also gives 1.
  if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0) || width <= 0 || height <= 0) return 1;
  const float byWidth = std::log2(static_cast<float>(width) / referenceResolution.x);
  const float byHeight = std::log2(static_cast<float>(height) / referenceResolution.y);
  // The argument order makes a NaN match 0, which follows the width.
  const float match = std::max(0.0f, std::min(matchWidthOrHeight, 1.0f));
  // A 2560 by 360 screen with a 1280 by 720 reference has logarithms 1 and -1; a match of 0.5
  // blends them to 0, so the scale is 1.
  return std::exp2(byWidth + (byHeight - byWidth) * match);
}

}  // namespace esc

namespace esc {

float Canvas::scale(glm::vec2 referenceResolution, ScreenMatchMode mode, float matchWidthOrHeight, int width, int height) {
  if (mode == ScreenMatchMode::MatchWidthOrHeight || !(referenceResolution.x > 0) || !(referenceResolution.y > 0) ||
      width <= 0 || height <= 0) {
    return scale(referenceResolution, matchWidthOrHeight, width, height);
  }
  const float byWidth = static_cast<float>(width) / referenceResolution.x;
  const float byHeight = static_cast<float>(height) / referenceResolution.y;
  // With a 1280 by 720 reference on a 720 by 1280 screen the ratios are 0.5625 and about 1.78;
  // Expand takes the first, Shrink the second.
  return mode == ScreenMatchMode::Expand ? std::min(byWidth, byHeight) : std::max(byWidth, byHeight);
}

}  // namespace esc
