/*
 * Turns a collider's fields and transform into a shape in world units, placed in the world or
 * relative to a body's transform. The physics world asks for the kind once, when a collider is
 * added, and keeps a copy of the fields to notice changes. The unchecked casts here rely on that
 * kind matching the collider's real type.
 */
#include "platform/physics/ColliderShape.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

namespace esc {

namespace {

// Physics shapes cannot be flat: the thinnest extent the world accepts.
constexpr float thinnest = 1e-4f;

// Placements further apart than this are a move, not rounding.
constexpr float placementTolerance = 1e-5f;

}  // namespace

bool ColliderShape::near(const ColliderShape& other) const {
  // The tolerance grows with distance from the origin, as float rounding does: 500 units out, a
  // shift of up to 0.005 still counts as the same place. Rotations compare by absolute dot product
  // because q and -q turn alike.
  const float reach = std::max({1.0f, glm::length(position), glm::length(other.position)});
  return sameExtents(other) && glm::length(position - other.position) <= placementTolerance * reach &&
         std::abs(glm::dot(rotation, other.rotation)) >= 1 - placementTolerance;
}

ColliderShape::Kind ColliderShape::kindOf(const Collider& collider) {
  if (dynamic_cast<const SphereCollider*>(&collider)) return Kind::Sphere;
  if (dynamic_cast<const CapsuleCollider*>(&collider)) return Kind::Capsule;
  return Kind::Box;
}

// Fields that the kind lacks keep their defaults, so they compare equal between two copies.
ColliderFields ColliderFields::of(const Collider& collider, ColliderShape::Kind kind) {
  ColliderFields fields;
  fields.center = collider.center;
  fields.isTrigger = collider.isTrigger;
  switch (kind) {
    case ColliderShape::Kind::Box: fields.size = static_cast<const BoxCollider&>(collider).size; break;
    case ColliderShape::Kind::Sphere: fields.radius = static_cast<const SphereCollider&>(collider).radius; break;
    case ColliderShape::Kind::Capsule: {
      const auto& capsule = static_cast<const CapsuleCollider&>(collider);
      fields.radius = capsule.radius;
      fields.height = capsule.height;
      fields.direction = capsule.direction;
      break;
    }
  }
  return fields;
}

ColliderShape ColliderShape::of(const Collider& collider, Kind kind, const Transform* frame) {
  const Transform& transform = collider.transform();
  // Mirroring makes scale negative; extents need only its magnitude.
  const glm::vec3 scale = glm::abs(transform.lossyScale());
  ColliderShape shape;
  shape.kind = kind;
  switch (kind) {
    case Kind::Box: {
      const auto& box = static_cast<const BoxCollider&>(collider);
      shape.size = glm::max(glm::abs(box.size) * scale, glm::vec3(thinnest));
      break;
    }
    case Kind::Sphere: {
      const auto& sphere = static_cast<const SphereCollider&>(collider);
      // A sphere stays round under uneven scale by taking the largest axis: radius 0.5 at scale
      // (1, 3, 2) becomes 1.5.
      shape.radius = std::max(std::abs(sphere.radius) * std::max({scale.x, scale.y, scale.z}), thinnest);
      break;
    }
    case Kind::Capsule: {
      const auto& capsule = static_cast<const CapsuleCollider&>(collider);
      shape.axis = std::clamp(capsule.direction, 0, 2);
      // The larger of the two scales across the axis widens the capsule. With axis 1, radius 0.5,
      // height 2 and scale (2, 3, 1), across is 2, so the radius is 1 and the height 6.
      const float across = std::max(scale[(shape.axis + 1) % 3], scale[(shape.axis + 2) % 3]);
      shape.radius = std::max(std::abs(capsule.radius) * across, thinnest);
      // At least both caps long, or the length between their centres that Bullet is given would be
      // negative.
      shape.height = std::max(std::abs(capsule.height) * scale[shape.axis], 2 * shape.radius);
      break;
    }
  }
  const glm::vec3 worldPosition = transform.transformPoint(collider.center);
  const glm::quat worldRotation = transform.rotation();
  if (!frame) {
    shape.position = worldPosition;
    shape.rotation = worldRotation;
  } else {
    // Undoes the frame's rotation and position but not its scale, which the offset and extents
    // already include.
    const glm::quat toFrame = glm::inverse(frame->rotation());
    shape.position = toFrame * (worldPosition - frame->position());
    shape.rotation = toFrame * worldRotation;
  }
  return shape;
}

}  // namespace esc
