#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace esc {

class Collider;
class Transform;

// A collider's shape in world units, with the object's scale applied, and its placement in a
// frame: the world, or the object of the body it moves with.
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule };

  // The shape's own extents, not its placement: equal extents need no new physics shape.
  bool sameExtents(const ColliderShape& other) const {
    return kind == other.kind && size == other.size && radius == other.radius && height == other.height && axis == other.axis;
  }
  // The same extents, placed the same within rounding.
  bool near(const ColliderShape& other) const;

  // A collider's kind never changes: asked once, it spares a cast per collider per step.
  static Kind kindOf(const Collider& collider);
  // `frame` null: placed in the world. The collider must be a box, sphere or capsule.
  static ColliderShape of(const Collider& collider, const Transform* frame) { return of(collider, kindOf(collider), frame); }
  // The same for a collider of a known kind.
  static ColliderShape of(const Collider& collider, Kind kind, const Transform* frame);

  Kind kind = Kind::Box;
  glm::vec3 size{0};  // a box's full extents
  float radius = 0;   // sphere and capsule
  float height = 0;   // a capsule's length from end to end, caps included
  int axis = 1;       // a capsule's axis: 0 x, 1 y, 2 z
  glm::vec3 position{0};
  glm::quat rotation{1, 0, 0, 0};
};

// A collider's own fields that its shape is made of. The fields are set directly, so the world
// keeps a copy of them and compares, to tell whether a collider needs placing again.
struct ColliderFields {
  static ColliderFields of(const Collider& collider, ColliderShape::Kind kind);
  friend bool operator==(const ColliderFields&, const ColliderFields&) = default;

  glm::vec3 center{0};
  bool isTrigger = false;
  glm::vec3 size{0};  // a box's
  float radius = 0;   // a sphere's or a capsule's
  float height = 0;   // a capsule's
  int direction = 0;  // a capsule's
};

}  // namespace esc
