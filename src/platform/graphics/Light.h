#pragma once

#include "platform/core/Color.h"
#include "platform/scene/Component.h"

namespace esc {

template <class T>
class Declaration;

// A directional light, like the sun: it shines along its object's forward axis (+z) from
// infinitely far away. The renderer lights the scene with the first one it meets.
class Light : public Component {
public:
  static constexpr std::string_view typeName = "Light";
  static void declare(Declaration<Light>& d);

  Color color = Color::white();
  float intensity = 1;
  bool shadows = true;
};

}  // namespace esc
