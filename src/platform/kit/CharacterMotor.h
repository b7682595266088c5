#pragma once

#include "platform/physics/CapsuleCast.h"

#include <glm/vec3.hpp>

namespace esc {

class Collider;
class PhysicsWorld;

// Moves an upright capsule through the solid colliders of a physics world: it slides along
// what it meets, climbs steps up to `stepOffset`, walks slopes up to `slopeLimit` degrees and
// keeps to the ground it stands on. Positions are the capsule's centre.
//
// The capsule it casts is the collider's, shrunk by `contactOffset` all round, and it is kept
// that far from every surface: so the real capsule rests exactly on the ground, and no cast
// starts inside what it cast against.
class CharacterMotor {
public:
  struct Settings {
    float radius = 0.4f;
    float height = 2;
    float stepOffset = 0.35f;
    float slopeLimit = 45;  // degrees from level
    float contactOffset = 0.02f;
  };

  // What the last moves found under and around the capsule.
  struct Contacts {
    bool grounded = false;
    Collider* ground = nullptr;
    glm::vec3 groundNormal{0, 1, 0};
    glm::vec3 groundPoint{0};
    bool hitCeiling = false;
    bool hitWall = false;
  };

  CharacterMotor(PhysicsWorld& world, const Settings& settings, const GameObject* self, std::uint32_t layerMask);

  // Out of whatever the capsule overlaps at `position` (after a platform moved into it).
  glm::vec3 depenetrate(const glm::vec3& position);
  // Moves along the ground by `motion` (its vertical part is ignored), sliding along walls,
  // following walkable slopes and climbing steps when `grounded`.
  glm::vec3 moveAlongGround(const glm::vec3& position, const glm::vec3& motion, bool grounded, Contacts& contacts);
  // Moves up or down by `rise`, stopping at a ceiling or the ground.
  glm::vec3 moveVertically(const glm::vec3& position, float rise, Contacts& contacts);
  // Looks for walkable ground within `reach` below the capsule and settles onto it.
  glm::vec3 findGround(const glm::vec3& position, float reach, Contacts& contacts);

  bool walkable(const glm::vec3& normal) const { return normal.y >= minGroundNormalY_; }
  const Settings& settings() const { return settings_; }

private:
  // Collide and slide; `flattenWalls` keeps steep surfaces from lifting or sinking the capsule.
  glm::vec3 slide(glm::vec3 position, glm::vec3 motion, bool flattenWalls, Contacts& contacts);
  bool sweep(const glm::vec3& from, const glm::vec3& motion, SweepHit& hit);
  // Whether the ground met can be stood on; an edge takes the normal of its face.
  bool standable(SweepHit& hit);

  PhysicsWorld& world_;
  Settings settings_;
  CapsuleCast cast_;
  float minGroundNormalY_;
};

}  // namespace esc
