#pragma once

#include "platform/ui/ImageFill.h"
#include "platform/ui/UiLayout.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

namespace esc {

// One corner of the interface's triangles: pixels from the bottom-left corner, the texture's
// coordinates, the colour with straight alpha, and whether the texture is a glyph's coverage
// (1) or premultiplied colour (0).
struct UiVertex {
  float x, y;
  float u, v;
  float r, g, b, a;
  float coverage;
  // Rounded corners: the point from the rectangle's centre, its half size and the corners'
  // radius, in pixels; a radius of 0 leaves the corners square.
  float localX, localY;
  float halfX, halfY;
  float radius;
};

// The part of a texture a picture covers: u0, v0 at the picture's bottom-left corner.
struct UvBox {
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

struct UiColor {
  float r = 1, g = 1, b = 1, a = 1;
};

// Triangles of the interface, grown frame by frame in lists that keep their room.
class UiGeometry {
public:
  void clear() {
    vertices.clear();
    indices.clear();
  }

  // Rounds the corners of what follows to `radius` units, over the rectangle `low` to `high`
  // of `rect`; a radius of 0 (or roundNone()) leaves them square.
  void roundCorners(const UiRect& rect, glm::vec2 low, glm::vec2 high, float radius);
  void roundNone() { round_ = {}; }

  // The rectangle `low` to `high` in `rect`'s own units.
  void addQuad(const UiRect& rect, glm::vec2 low, glm::vec2 high, UvBox uv, UiColor color, float coverage);
  // Four corners already on the screen, counter-clockwise from the bottom-left.
  void addQuad(const glm::vec2 (&corners)[4], UvBox uv, UiColor color, float coverage);
  // The part of the rectangle `low` to `high` that `amount` (0 to 1) of a fill shows: a strip
  // from one edge, or a pie from the centre.
  void addFilled(const UiRect& rect, glm::vec2 low, glm::vec2 high, UvBox uv, UiColor color, FillMethod method,
                 int origin, bool clockwise, float amount);

  std::vector<UiVertex> vertices;
  std::vector<std::uint32_t> indices;

private:
  void addRadial(const UiRect& rect, glm::vec2 low, glm::vec2 high, UvBox uv, UiColor color, int origin,
                 bool clockwise, float amount);
  std::uint32_t vertex(glm::vec2 screen, glm::vec2 uv, UiColor color, float coverage, glm::vec2 local = {0, 0});

  struct Rounding {
    glm::vec2 centre{0, 0};
    glm::vec2 half{0, 0};
    float pixelsPerUnit = 1;
    float radius = 0;
  };
  Rounding round_;
};

}  // namespace esc
