/*
 * Registers the image's fields for reflection and keeps its fill amount in range, with fillAmount
 * declared as a property so that writes go through the clamping setter.
 */
#include "platform/ui/Image.h"

#include "platform/reflect/Declaration.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace esc {

void Image::declare(Declaration<Image>& d) {
  d.field("sprite", &Image::sprite)
      .field("color", &Image::color)
      .field("type", &Image::type)
      .field("fillMethod", &Image::fillMethod)
      .field("fillOrigin", &Image::fillOrigin)
      .field("fillClockwise", &Image::fillClockwise)
      .property("fillAmount", &Image::fillAmount, &Image::setFillAmount)
      .field("preserveAspect", &Image::preserveAspect)
      .field("cornerRadius", &Image::cornerRadius);
}

void Image::awake() { RectTransform::on(gameObject()); }

// The argument order matters for NaN: std::min returns its first argument, the NaN, and std::max
// then returns 0.
void Image::setFillAmount(float amount) { fillAmount_ = std::max(0.0f, std::min(amount, 1.0f)); }

}  // namespace esc
