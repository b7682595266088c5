#pragma once

#include "platform/core/Color.h"
#include "platform/graphics/MeshShape.h"
#include "platform/scene/Component.h"

namespace esc {

template <class T>
class Declaration;

// Draws a built-in shape with the object's world placement in one flat colour. An emissive mesh
// ignores the lights and glows through the bloom pass.
class MeshRenderer : public Component {
public:
  static constexpr std::string_view typeName = "MeshRenderer";
  static void declare(Declaration<MeshRenderer>& d);

  MeshShape mesh = MeshShape::cube;
  Color color = Color::white();
  bool emissive = false;
};

}  // namespace esc
