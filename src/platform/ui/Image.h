#pragma once

#include "platform/core/Assets.h"
#include "platform/core/Color.h"
#include "platform/scene/Component.h"
#include "platform/ui/ImageFill.h"

namespace esc {

template <class T>
class Declaration;

// A rectangle drawn in `color`, showing `sprite` tinted by it when there is one.
class Image : public Component {
public:
  static constexpr std::string_view typeName = "Image";
  static void declare(Declaration<Image>& d);

  void awake() override;

  float fillAmount() const { return fillAmount_; }
  // Kept within [0, 1]; a NaN fills nothing.
  void setFillAmount(float amount);

  Sprite sprite;
  Color color = Color::white();
  ImageType type = ImageType::simple;
  FillMethod fillMethod = FillMethod::horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;
  // Shows the sprite at its own shape, as large as fits and centred, instead of stretched.
  bool preserveAspect = false;
  // Rounds the rectangle's corners, in canvas units; 0 keeps them square.
  float cornerRadius = 0;

private:
  float fillAmount_ = 1;
};

}  // namespace esc
