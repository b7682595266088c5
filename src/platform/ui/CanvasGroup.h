#pragma once

#include "platform/scene/Component.h"

namespace esc {

template <class T>
class Declaration;

class CanvasGroup : public Component {
public:
  static constexpr std::string_view typeName = "CanvasGroup";
  static void declare(Declaration<CanvasGroup>& d);

  float alpha() const { return alpha_; }
  // Fades compute t / duration, which can land a hair past 0 or 1; the layer must then be
  // drawn fully clear or fully opaque, and a reader must see exactly 0 or 1.
  void setAlpha(float alpha);

private:
  float alpha_ = 1;
};

}  // namespace esc
