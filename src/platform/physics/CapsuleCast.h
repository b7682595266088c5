#pragma once

#include <cstdint>
#include <glm/vec3.hpp>

namespace esc {

class Collider;
class GameObject;

// An upright capsule asked about the world: `height` from end to end, caps included. Colliders
// on `self` and below it are never met, nor those on layers outside `layerMask`.
struct CapsuleCast {
  float radius = 0.5f;
  float height = 2;
  const GameObject* self = nullptr;
  std::uint32_t layerMask = ~0u;
};

// The first solid collider met by a capsule cast, where the capsule's centre reaches it.
struct SweepHit {
  Collider* collider = nullptr;
  float distance = 0;  // along the cast, from its start
  glm::vec3 point{0};
  glm::vec3 normal{0};  // of the surface met, facing the capsule
};

}  // namespace esc
