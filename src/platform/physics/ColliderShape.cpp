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
  const float reach = std::max({1.0f, glm::length(position), glm::length(other.position)});
  return sameExtents(other) && glm::length(position - other.position) <= placementTolerance * reach &&
         std::abs(glm::dot(rotation, other.rotation)) >= 1 - placementTolerance;
}

ColliderShape ColliderShape::of(const Collider& collider, const Transform* frame) {
  const Transform& transform = collider.transform();
  const glm::vec3 scale = glm::abs(transform.lossyScale());
  ColliderShape shape;
  if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
    shape.kind = Kind::Box;
    shape.size = glm::max(glm::abs(box->size) * scale, glm::vec3(thinnest));
  } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
    shape.kind = Kind::Sphere;
    shape.radius = std::max(std::abs(sphere->radius) * std::max({scale.x, scale.y, scale.z}), thinnest);
  } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
    shape.kind = Kind::Capsule;
    shape.axis = std::clamp(capsule->direction, 0, 2);
    const float across = std::max(scale[(shape.axis + 1) % 3], scale[(shape.axis + 2) % 3]);
    shape.radius = std::max(std::abs(capsule->radius) * across, thinnest);
    shape.height = std::max(std::abs(capsule->height) * scale[shape.axis], 2 * shape.radius);
  }
  const glm::vec3 worldPosition = transform.transformPoint(collider.center);
  const glm::quat worldRotation = transform.rotation();
  if (!frame) {
    shape.position = worldPosition;
    shape.rotation = worldRotation;
  } else {
    const glm::quat toFrame = glm::inverse(frame->rotation());
    shape.position = toFrame * (worldPosition - frame->position());
    shape.rotation = toFrame * worldRotation;
  }
  return shape;
}

}  // namespace esc
