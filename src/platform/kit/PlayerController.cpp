#include "platform/kit/PlayerController.h"

#include "platform/input/Input.h"
#include "platform/kit/CharacterMotor.h"
#include "platform/kit/Conveyor.h"
#include "platform/kit/Hazard.h"
#include "platform/kit/Teleporter.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace esc {

namespace {

// A long frame is moved in steps no longer than this, so a stall cannot carry the player
// through a wall or off a ledge it would have landed on.
constexpr float longestStep = 1.0f / 30;
// A ground that moves further than this in one frame has not carried the player: it jumped.
constexpr float farthestRide = 2;
// How far below its feet the player looks for the ground it walks down onto.
constexpr float groundSnap = 0.1f;

glm::vec3 flat(const glm::vec3& v) { return {v.x, 0, v.z}; }

glm::vec3 moveTowards(const glm::vec3& from, const glm::vec3& to, float maxStep) {
  const glm::vec3 difference = to - from;
  const float length = glm::length(difference);
  return length <= maxStep || length == 0 ? to : from + difference * (maxStep / length);
}

// Everything solid but the player and projectiles, which hurt rather than block.
std::uint32_t blockingLayers() { return ~Layers::mask({"Player", "Projectile"}); }

CharacterMotor::Settings motorSettings(const PlayerController& player, const CapsuleCollider* capsule) {
  CharacterMotor::Settings settings;
  if (capsule) {
    settings.radius = capsule->radius;
    settings.height = std::max(capsule->height, 2 * capsule->radius);
  }
  settings.stepOffset = player.stepOffset;
  settings.slopeLimit = player.slopeLimit;
  return settings;
}

glm::vec3 capsuleCenter(const CapsuleCollider* capsule) { return capsule ? capsule->center : glm::vec3(0); }

}  // namespace

void PlayerController::declare(Declaration<PlayerController>& d) {
  d.field("currentHealth", &PlayerController::currentHealth)
      .field("maxHealth", &PlayerController::maxHealth)
      .field("onHealthChanged", &PlayerController::onHealthChanged)
      .field("fallLimit", &PlayerController::fallLimit)
      .field("walkSpeed", &PlayerController::walkSpeed)
      .field("runSpeed", &PlayerController::runSpeed)
      .field("acceleration", &PlayerController::acceleration)
      .field("airAcceleration", &PlayerController::airAcceleration)
      .field("view", &PlayerController::view)
      .field("jumpHeight", &PlayerController::jumpHeight)
      .field("coyoteTime", &PlayerController::coyoteTime)
      .field("jumpBuffer", &PlayerController::jumpBuffer)
      .field("stepOffset", &PlayerController::stepOffset)
      .field("slopeLimit", &PlayerController::slopeLimit)
      .readOnly("isGrounded", &PlayerController::isGrounded)
      .readOnly("velocity", &PlayerController::velocity)
      .op("TakeDamage", &PlayerController::TakeDamage)
      .op("Revive", &PlayerController::Revive);
}

float PlayerController::groundSpeed() const { return grounded_ ? glm::length(flat(velocity_)) : 0.0f; }

void PlayerController::TakeDamage(float amount) {
  if (isDown() || !(amount > 0)) return;
  setHealth(std::max(currentHealth - amount, 0.0f));
}

void PlayerController::Revive() {
  velocity_ = glm::vec3(0);
  setHealth(maxHealth);
}

void PlayerController::setHealth(float health) {
  currentHealth = health;
  onHealthChanged.invoke(engine());
}

void PlayerController::start() {
  lastLocalPosition_ = transform().localPosition();
  lastParent_ = transform().parent();
}

void PlayerController::update() {
  Transform& self = transform();
  // A teleport still to come moves the player this frame; moving first would only be undone.
  if (const auto* teleporter = gameObject().getComponent<Teleporter>(); teleporter && teleporter->pending()) return;
  if (self.parent() != lastParent_) {
    // Taken onto or off a carrier: the same place in the world, not a teleport.
    lastParent_ = self.parent();
  } else if (self.localPosition() != lastLocalPosition_) {
    // Put somewhere else from outside (a teleport, a checkpoint): it arrives standing still.
    velocity_ = glm::vec3(0);
    ground_.reset();
    jumping_ = false;
  }
  const float dt = time().deltaTime();
  if (dt > 0 && walkSpeed > 0 && !isDown()) {
    const bool jumpPressed = engine().input().getKeyDown(KeyCode::Space);
    rideGround();
    const int steps = static_cast<int>(std::ceil(dt / longestStep));
    for (int i = 0; i < steps && !isDown(); ++i) step(dt / static_cast<float>(steps), jumpPressed && i == 0);
    touchHazards();
  }
  lastLocalPosition_ = self.localPosition();
}

// What the player stands on moved since the last frame: the player moves and turns with it,
// unless it already does as the ground's child.
void PlayerController::rideGround() {
  Collider* ground = ground_.get();
  if (!ground) return;
  Transform& self = transform();
  const Transform& carrier = ground->transform();
  // As the child of the ground or of what carries it, the player already moves with it.
  if (const Transform* parent = self.parent(); parent && carrier.isChildOf(*parent)) return;
  const CapsuleCollider* capsule = gameObject().getComponent<CapsuleCollider>();
  const glm::vec3 center = self.transformPoint(capsuleCenter(capsule));
  const glm::vec3 delta = carrier.transformPoint(groundLocalPoint_) - center;
  if (glm::length(delta) > farthestRide) return;
  // The world's forward as the ground held it last frame, turned with the ground since.
  const glm::vec3 forward = flat(carrier.transformDirection(groundForward_));
  if (glm::length(forward) > 1e-4f) {
    const glm::vec3 before(0, 0, 1);
    const float turn = std::atan2(glm::cross(before, forward).y, glm::dot(before, forward));
    if (std::abs(turn) > 1e-6f) self.setRotation(glm::angleAxis(turn, glm::vec3(0, 1, 0)) * self.rotation());
  }
  CharacterMotor motor(PhysicsWorld::of(engine()), motorSettings(*this, capsule), &gameObject(), blockingLayers());
  self.setPosition(self.position() + delta);
  self.setPosition(motor.depenetrate(self.position() + capsuleCenter(capsule)) - capsuleCenter(capsule));
}

void PlayerController::step(float dt, bool jumpPressed) {
  Transform& self = transform();
  PhysicsWorld& world = PhysicsWorld::of(engine());
  const CapsuleCollider* capsule = gameObject().getComponent<CapsuleCollider>();
  CharacterMotor motor(world, motorSettings(*this, capsule), &gameObject(), blockingLayers());
  const glm::vec3 offset = capsuleCenter(capsule);
  glm::vec3 position = motor.depenetrate(self.position() + offset);

  // What the player wants: a direction along the ground from the axes, at walking or running speed.
  const Input& input = engine().input();
  glm::vec2 stick(input.getAxis("Horizontal"), input.getAxis("Vertical"));
  if (glm::length(stick) > 1) stick = glm::normalize(stick);
  glm::vec3 forward = flat((view ? *view : self).forward());
  forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : glm::vec3(0, 0, 1);
  const glm::vec3 right(forward.z, 0, -forward.x);
  const float speed = input.getKey(KeyCode::LeftShift) ? std::max(runSpeed, walkSpeed) : walkSpeed;
  const glm::vec3 wish = (right * stick.x + forward * stick.y) * speed;

  glm::vec3 horizontal = moveTowards(flat(velocity_), wish, (grounded_ ? acceleration : airAcceleration) * dt);
  velocity_ = {horizontal.x, velocity_.y, horizontal.z};
  const glm::vec3 gravity = world.gravity();
  if (Rigidbody* body = gameObject().getComponent<Rigidbody>(); body && body->mass > 0) {
    velocity_ += body->lastStepForce() / body->mass * dt;  // force zones push the body
  }

  // Jumping: a press is kept for the buffer time, the ground for the coyote time.
  sinceJumpPressed_ = jumpPressed ? 0 : sinceJumpPressed_ + dt;
  sinceGrounded_ = grounded_ ? 0 : sinceGrounded_ + dt;
  if (sinceJumpPressed_ <= jumpBuffer && sinceGrounded_ <= coyoteTime && !jumping_) {
    velocity_.y = std::sqrt(2 * std::max(-gravity.y, 0.0f) * std::max(jumpHeight, 0.0f));
    sinceJumpPressed_ = sinceGrounded_ = 1e9f;
    grounded_ = false;
    jumping_ = true;
  }
  if (!grounded_ || velocity_.y > 0) velocity_ += gravity * dt;

  CharacterMotor::Contacts contacts;
  if (Collider* ground = ground_.get(); grounded_ && ground) {
    contacts.grounded = true;
    contacts.ground = ground;
  }
  glm::vec3 carried(0);
  if (Collider* ground = ground_.get(); grounded_ && ground) {
    if (const auto* belt = ground->gameObject().getComponent<Conveyor>()) {
      carried = flat(ground->transform().forward()) * belt->speed;
    }
  }
  const glm::vec3 before = position;
  position = motor.moveAlongGround(position, (flat(velocity_) + carried) * dt, grounded_, contacts);
  if (contacts.hitWall) {
    // What a wall took from the move, it takes from the speed too.
    const glm::vec3 moved = flat(position - before) / dt - carried;
    if (glm::length(moved) < glm::length(flat(velocity_))) velocity_ = {moved.x, velocity_.y, moved.z};
  }
  const float rise = grounded_ && velocity_.y <= 0 ? 0.0f : velocity_.y * dt;
  contacts.hitCeiling = false;
  position = motor.moveVertically(position, rise, contacts);
  if (contacts.hitCeiling && velocity_.y > 0) velocity_.y = 0;

  const bool wasGrounded = grounded_;
  if (velocity_.y <= 0) {
    // Walking down a slope or a step, the ground is followed; in the air only a landing counts.
    const float reach = wasGrounded ? motor.settings().stepOffset + groundSnap : 0.01f;
    position = motor.findGround(position, reach, contacts);
  } else {
    contacts.grounded = false;
    contacts.ground = nullptr;
  }
  grounded_ = contacts.grounded;
  if (grounded_) {
    velocity_.y = 0;
    jumping_ = false;
    ground_ = contacts.ground;
    const Transform& carrier = contacts.ground->transform();
    groundLocalPoint_ = carrier.inverseTransformPoint(position);
    groundForward_ = carrier.inverseTransformDirection({0, 0, 1});
  } else {
    ground_.reset();
  }

  self.setPosition(position - offset);
  if (position.y < fallLimit) {
    velocity_ = glm::vec3(0);
    setHealth(0);
  }
  if (Rigidbody* body = gameObject().getComponent<Rigidbody>()) body->velocity = velocity_;
}

void PlayerController::touchHazards() {
  const CapsuleCollider* capsule = gameObject().getComponent<CapsuleCollider>();
  CapsuleCast cast;
  cast.radius = capsule ? capsule->radius : 0.4f;
  cast.height = capsule ? std::max(capsule->height, 2 * cast.radius) : 2.0f;
  cast.self = &gameObject();
  PhysicsWorld::of(engine()).overlapCapsule(cast, transform().transformPoint(capsuleCenter(capsule)), true, touching_);
  const double now = time().time();
  for (Collider* collider : touching_) {
    Hazard* hazard = nullptr;
    for (const Transform* t = &collider->transform(); t && !hazard; t = t->parent()) {
      hazard = t->gameObject().getComponent<Hazard>();
    }
    if (!hazard || !hazard->isActiveAndEnabled() || !hazard->hitAt(now)) continue;
    TakeDamage(hazard->damage);
    if (hazard->destroyOnHit) engine().destroy(hazard->gameObject());
    if (isDown()) break;
  }
}

}  // namespace esc
