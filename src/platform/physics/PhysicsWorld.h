#pragma once

#include "platform/physics/CapsuleCast.h"
#include "platform/physics/RaycastHit.h"

#include <cstdint>
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

namespace esc {

class Collider;
class Engine;
class Rigidbody;

// The rigid-body world of an engine, stepped once per fixed step. Rigidbodies and colliders join it
// while they are enabled and active. Before each step it takes every placement, shape and
// velocity from the scene; after it, dynamic bodies write their placement and velocities back,
// then the trigger hooks run.
//
// Triggers follow the usual engine rule: a trigger collider tells its enter and exit to every
// component of both objects (enabled or not, on objects active in the hierarchy), and only
// when one of the two colliders moves with a Rigidbody, kinematic ones included. Colliders of
// the same body never trigger each other. A collider that leaves the world while inside a
// trigger tells its exit at once.
class PhysicsWorld {
public:
  // The engine's world, made when first asked for; from then on it steps after each
  // fixedUpdate pass, in the frame's FixedStep phase.
  static PhysicsWorld& of(Engine& engine);

  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  const glm::vec3& gravity() const { return gravity_; }
  void setGravity(const glm::vec3& gravity) { gravity_ = gravity; }

  // One fixed step of `dt` seconds, then the trigger hooks.
  void step(float dt);

  // The nearest collider on a layer of `layerMask` along the ray, within `maxDistance`.
  // Colliders that hold the origin are not hit, nor triggers unless asked for.
  bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, std::uint32_t layerMask,
               RaycastHit& hit, bool hitTriggers = false);

  // The first solid collider met by the capsule moved from `from` by `motion`; triggers are
  // never met, nor colliders the capsule already overlaps where it starts.
  bool sweepCapsule(const CapsuleCast& capsule, const glm::vec3& from, const glm::vec3& motion, SweepHit& hit);
  // How far the capsule at `at` must move to stand clear of the solid colliders it overlaps,
  // summed over them (zero when it overlaps none).
  glm::vec3 separateCapsule(const CapsuleCast& capsule, const glm::vec3& at);
  // Every collider the capsule at `at` overlaps or touches, each once, triggers included when
  // asked for; `out` is cleared first.
  void overlapCapsule(const CapsuleCast& capsule, const glm::vec3& at, bool withTriggers, std::vector<Collider*>& out);

  // The body's inverse inertia in world axes; a body outside the world counts as a unit one.
  glm::mat3 inverseInertia(const Rigidbody& body);

  // Called by the components as they are enabled and disabled.
  void add(Rigidbody& body);
  void remove(Rigidbody& body);
  void add(Collider& collider);
  void remove(Collider& collider);

private:
  struct Impl;

  glm::vec3 gravity_{0, -9.81f, 0};
  std::unique_ptr<Impl> impl_;
};

}  // namespace esc
