#include "platform/ui/Slider.h"

#include "platform/reflect/Declaration.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiPointer.h"

#include <algorithm>
#include <cmath>

namespace esc {

// Bounds before the value, so that a copy does not clamp the value against stale bounds.
void Slider::declare(Declaration<Slider>& d) {
  d.property("minValue", &Slider::minValue, &Slider::setMinValue)
      .property("maxValue", &Slider::maxValue, &Slider::setMaxValue)
      .property("wholeNumbers", &Slider::wholeNumbers, &Slider::setWholeNumbers)
      .property("value", &Slider::value, &Slider::setValue)
      .field("fillImage", &Slider::fillImage)
      .field("handleRect", &Slider::handleRect)
      .field("onValueChanged", &Slider::onValueChanged);
}

void Slider::awake() {
  RectTransform::on(gameObject());
  UiPointer::of(engine());
}

void Slider::layoutArrange() {
  const float t = normalizedValue();
  if (Image* fill = fillImage.get()) {
    RectTransform& rect = RectTransform::on(fill->gameObject());
    rect.anchorMin = {0, 0};
    rect.anchorMax = {t, 1};
    rect.anchoredPosition = {0, 0};
    rect.sizeDelta = {0, 0};
  }
  if (RectTransform* handle = handleRect.get()) {
    handle->anchorMin = {t, 0};
    handle->anchorMax = {t, 1};
    handle->anchoredPosition = {0, 0};
  }
}

float Slider::normalizedValue() const {
  const float span = maxValue_ - minValue_;
  return span > 0 ? (value_ - minValue_) / span : 0;
}

void Slider::setValue(float value) {
  const float next = constrained(value);
  if (next == value_) return;
  value_ = next;
  // An object still being built (read from a file, whose fields arrive in name order, or
  // copied) is not in a scene yet; its event must not run half-way through.
  if (!gameObject().isTemplate()) onValueChanged.invoke(engine());
}

void Slider::setMinValue(float minValue) {
  minValue_ = minValue;
  setValue(value_);
}

void Slider::setMaxValue(float maxValue) {
  maxValue_ = maxValue;
  setValue(value_);
}

void Slider::setWholeNumbers(bool wholeNumbers) {
  wholeNumbers_ = wholeNumbers;
  setValue(value_);
}

// Rounding comes before the clamp so that fractional bounds still hold. Written as
// max(min(...)) because std::clamp is undefined when max < min; this way min wins, and a NaN
// lands on min too.
float Slider::constrained(float value) const {
  if (wholeNumbers_) value = std::round(value);
  return std::max(minValue_, std::min(value, maxValue_));
}

}  // namespace esc
