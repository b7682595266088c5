#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneEvent.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace esc {

template <class T>
class Declaration;

// A value kept within [minValue, maxValue]. When max is below min the value stays at min.
// Every layout pass it stretches its fill image's rectangle from its left edge to the value's
// place, and centres its handle there (the handle's sizeDelta is how much larger than the
// slider's height it is, and its width).
class Slider : public Component {
public:
  static constexpr std::string_view typeName = "Slider";
  static void declare(Declaration<Slider>& d);

  void awake() override;
  void layoutArrange() override;

  float value() const { return value_; }
  // Clamps (and rounds, with whole numbers), then runs onValueChanged if the value moved.
  void setValue(float value);
  // The same without running onValueChanged: for code restoring a saved value.
  void setValueWithoutNotify(float value) { value_ = constrained(value); }
  float minValue() const { return minValue_; }
  void setMinValue(float minValue);
  float maxValue() const { return maxValue_; }
  void setMaxValue(float maxValue);
  bool wholeNumbers() const { return wholeNumbers_; }
  void setWholeNumbers(bool wholeNumbers);
  // Where the value lies between min and max, 0 to 1.
  float normalizedValue() const;

  Ref<Image> fillImage;
  Ref<RectTransform> handleRect;
  SceneEvent onValueChanged;

private:
  float constrained(float value) const;

  float minValue_ = 0;
  float maxValue_ = 1;
  bool wholeNumbers_ = false;
  float value_ = 0;
};

}  // namespace esc
