#pragma once

#include "platform/graphics/MeshShape.h"

#include <cstdint>
#include <vector>

namespace esc {

struct ShapeVertex {
  float position[3];
  float normal[3];
};

// Triangles, counter-clockwise seen from outside.
struct ShapeGeometry {
  std::vector<ShapeVertex> vertices;
  std::vector<std::uint16_t> indices;
};

// The built-in shapes at the sizes MeshShape documents.
ShapeGeometry makeShape(MeshShape shape);

}  // namespace esc
