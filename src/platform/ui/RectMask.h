#pragma once

#include "platform/scene/Component.h"

namespace esc {

template <class T>
class Declaration;

// Shows what lies below its object only inside the object's rectangle (on the screen's axes:
// a turned mask clips to the box around it), as a strip that slides behind a window.
class RectMask : public Component {
public:
  static constexpr std::string_view typeName = "RectMask";
  static void declare(Declaration<RectMask>& d);

  void awake() override;
};

}  // namespace esc
