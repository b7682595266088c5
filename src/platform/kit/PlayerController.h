#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneEvent.h"

#include <glm/vec3.hpp>
#include <vector>

namespace esc {

class Collider;
class Rigidbody;
class Transform;
template <class T>
class Declaration;

// The first-person player of the character controller kit: a capsule (the object's
// CapsuleCollider) moved through the physics world's solid colliders. It walks or runs on the
// "Horizontal" and "Vertical" axes along the ground in the direction its view faces, speeding
// up and slowing down at set rates; Space jumps, also shortly after walking off an edge
// (coyote time) and when pressed shortly before landing (jump buffer). It falls under the
// world's gravity, slides along walls, climbs steps and walkable slopes, rides what it stands
// on, is carried by conveyors and pushed by forces added to its Rigidbody (force zones).
//
// Its health drops by TakeDamage, from hazards it touches and from falling below `fallLimit`
// (which takes it all); each change runs `onHealthChanged`. At no health it stands still and
// takes no more damage until Revive. A move of its transform from outside (a teleport) stops it.
class PlayerController : public Component {
public:
  static constexpr std::string_view typeName = "PlayerController";
  static void declare(Declaration<PlayerController>& d);

  void TakeDamage(float amount);
  void Revive();

  bool isGrounded() const { return grounded_; }
  bool isDown() const { return currentHealth <= 0; }
  // Metres per second along the ground, for the head bob and footsteps.
  float groundSpeed() const;
  const glm::vec3& velocity() const { return velocity_; }

  void start() override;
  void update() override;

  // health
  float currentHealth = 100;
  float maxHealth = 100;
  SceneEvent onHealthChanged;  // after every change of currentHealth by the game
  float fallLimit = -20;       // world height below which the player is lost
  // walking
  float walkSpeed = 0;  // metres per second; 0 stands still
  float runSpeed = 8;   // while Left Shift is held
  float acceleration = 40;     // on the ground, metres per second squared
  float airAcceleration = 12;  // in the air
  Transform* view = nullptr;   // whose heading "forward" means; unset: the player's own
  // jumping
  float jumpHeight = 1.2f;
  float coyoteTime = 0.15f;  // seconds after leaving the ground that a jump still starts
  float jumpBuffer = 0.15f;  // seconds before landing that a jump press is kept
  // the capsule
  float stepOffset = 0.35f;
  float slopeLimit = 45;

private:
  void step(float dt, bool jumpPressed);
  void rideGround();
  void touchHazards();
  void setHealth(float health);

  glm::vec3 velocity_{0};
  glm::vec3 lastLocalPosition_{0};
  const Transform* lastParent_ = nullptr;
  bool grounded_ = false;
  float sinceGrounded_ = 1e9f;
  float sinceJumpPressed_ = 1e9f;
  bool jumping_ = false;
  Ref<Collider> ground_;
  glm::vec3 groundLocalPoint_{0};  // where the player stands, in the ground's own space
  glm::vec3 groundForward_{0, 0, 1};
  std::vector<Collider*> touching_;
};

}  // namespace esc
