/*
 * Builds the built-in shapes as vertices with outward normals and 16-bit triangle indices.
 * makeShape picks one builder, which starts from an empty ShapeGeometry and grows it through add
 * and quad. A builder reads the vertex count with next before adding a group and forms its indices
 * from that number, so the order of the add calls fixes which corners a triangle joins.
 */
#include "platform/render/ShapeGeometry.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/vec3.hpp>

namespace esc {

namespace {

void add(ShapeGeometry& g, glm::vec3 p, glm::vec3 n) {
  g.vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}});
}

// Splits along the a-c diagonal; the corners must run round the edge in order, counter-clockwise
// from outside, or the triangles overlap or face inward.
void quad(ShapeGeometry& g, std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
  g.indices.insert(g.indices.end(), {a, b, c, a, c, d});
}

std::uint16_t next(const ShapeGeometry& g) { return static_cast<std::uint16_t>(g.vertices.size()); }

ShapeGeometry cube() {
  ShapeGeometry g;
  const glm::vec3 normals[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (glm::vec3 n : normals) {
    // Two axes across the face with u x v = n, so the corners below wind about n.
    const glm::vec3 u = std::abs(n.y) > 0 ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::vec3 v = glm::cross(n, u);
    const std::uint16_t first = next(g);
    // Each face has four vertices of its own, 24 in all, because a corner shared by three faces
    // would need three normals.
    add(g, 0.5f * (n - u - v), n);
    add(g, 0.5f * (n + u - v), n);
    add(g, 0.5f * (n + u + v), n);
    add(g, 0.5f * (n - u + v), n);
    quad(g, first, static_cast<std::uint16_t>(first + 1), static_cast<std::uint16_t>(first + 2),
         static_cast<std::uint16_t>(first + 3));
  }
  return g;
}

// Rings of a sphere of radius 0.5 from the top down; with `stretch` the upper half is lifted
// and the lower half lowered by it, and the equator doubled, which makes a capsule.
ShapeGeometry roundShape(float stretch) {
  ShapeGeometry g;
  constexpr int segments = 32;
  constexpr int rings = 16;  // even, so the equator is a ring
  const float pi = glm::pi<float>();
  std::vector<int> ringStarts;
  for (int ring = 0; ring <= rings; ++ring) {
    const int copies = (stretch > 0 && ring == rings / 2) ? 2 : 1;
    for (int copy = 0; copy < copies; ++copy) {
      const float theta = pi * static_cast<float>(ring) / rings;
      const bool upper = ring < rings / 2 || (ring == rings / 2 && copy == 0);
      // Copy 0 of a doubled equator goes up and copy 1 down: with a stretch of 0.5 the band
      // between them is the straight wall from y = 0.5 to -0.5, and the poles land at 1 and -1.
      const float lift = upper ? stretch : -stretch;
      ringStarts.push_back(next(g));
      // Inclusive, so a ring has 33 vertices and the last repeats the first one's place; the
      // strips below can use s + 1 without wrapping.
      for (int s = 0; s <= segments; ++s) {
        const float phi = 2 * pi * static_cast<float>(s) / segments;
        const glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
        add(g, 0.5f * n + glm::vec3(0, lift, 0), n);
      }
    }
  }
  for (std::size_t r = 0; r + 1 < ringStarts.size(); ++r) {
    for (int s = 0; s < segments; ++s) {
      const auto a = static_cast<std::uint16_t>(ringStarts[r] + s);
      const auto b = static_cast<std::uint16_t>(ringStarts[r + 1] + s);
      quad(g, a, static_cast<std::uint16_t>(a + 1), static_cast<std::uint16_t>(b + 1), b);
    }
  }
  return g;
}

ShapeGeometry cylinder() {
  ShapeGeometry g;
  constexpr int segments = 32;
  const float pi = glm::pi<float>();
  const std::uint16_t side = next(g);
  for (int s = 0; s <= segments; ++s) {
    const float phi = 2 * pi * static_cast<float>(s) / segments;
    const glm::vec3 n(std::cos(phi), 0, std::sin(phi));
    add(g, 0.5f * n + glm::vec3(0, 1, 0), n);
    add(g, 0.5f * n - glm::vec3(0, 1, 0), n);
  }
  for (int s = 0; s < segments; ++s) {
    // Side vertices alternate top and bottom, so a step of 2 stays on the same rim.
    const auto top = static_cast<std::uint16_t>(side + 2 * s);
    quad(g, top, static_cast<std::uint16_t>(top + 2), static_cast<std::uint16_t>(top + 3),
         static_cast<std::uint16_t>(top + 1));
  }
  for (float y : {1.0f, -1.0f}) {
    const glm::vec3 n(0, y, 0);
    const std::uint16_t centre = next(g);
    add(g, n, n);
    for (int s = 0; s <= segments; ++s) {
      const float phi = 2 * pi * static_cast<float>(s) / segments;
      add(g, glm::vec3(0.5f * std::cos(phi), y, 0.5f * std::sin(phi)), n);
    }
    for (int s = 0; s < segments; ++s) {
      const auto a = static_cast<std::uint16_t>(centre + 1 + s);
      const auto b = static_cast<std::uint16_t>(a + 1);
      // Seen from above the rim runs clockwise as s grows, so the top fan takes its rim vertices
      // in reverse to face up.
      if (y > 0) {
        g.indices.insert(g.indices.end(), {centre, b, a});
      } else {
        g.indices.insert(g.indices.end(), {centre, a, b});
      }
    }
  }
  return g;
}

ShapeGeometry plane() {
  ShapeGeometry g;
  const glm::vec3 up(0, 1, 0);
  add(g, {-5, 0, -5}, up);
  add(g, {5, 0, -5}, up);
  add(g, {5, 0, 5}, up);
  add(g, {-5, 0, 5}, up);
  quad(g, 0, 3, 2, 1);
  return g;
}

}  // namespace

ShapeGeometry makeShape(MeshShape shape) {
  switch (shape) {
    case MeshShape::cube: return cube();
    case MeshShape::sphere: return roundShape(0);
    case MeshShape::capsule: return roundShape(0.5f);
    case MeshShape::cylinder: return cylinder();
    case MeshShape::plane: return plane();
  }
  // Reached only by a value outside the cases above.
  return cube();
}

}  // namespace esc
