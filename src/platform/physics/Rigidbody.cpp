/*
 * Turns forces and torques into motion and keeps the body in its engine's PhysicsWorld while
 * enabled. Continuous modes add to pending sums, while impulses and velocity changes alter the
 * public velocities at once. Enabling joins the world and disabling leaves it.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"

#include <algorithm>
#include <glm/mat3x3.hpp>

namespace esc {

void Rigidbody::declare(Declaration<Rigidbody>& d) {
  d.field("mass", &Rigidbody::mass)
      .field("drag", &Rigidbody::drag)
      .field("angularDrag", &Rigidbody::angularDrag)
      .field("isKinematic", &Rigidbody::isKinematic)
      .field("useGravity", &Rigidbody::useGravity)
      .field("freezeRotation", &Rigidbody::freezeRotation)
      .field("velocity", &Rigidbody::velocity)
      .field("angularVelocity", &Rigidbody::angularVelocity)
      .field("maxAngularVelocity", &Rigidbody::maxAngularVelocity);
}

void Rigidbody::addForce(const glm::vec3& force, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force: pendingForce_ += force; break;
    case ForceMode::Acceleration: pendingAcceleration_ += force; break;
    // An impulse of 10 on mass 2 adds 5; zero or negative mass adds nothing, avoiding the
    // division.
    case ForceMode::Impulse: velocity += mass > 0 ? force / mass : glm::vec3(0); break;
    case ForceMode::VelocityChange: velocity += force; break;
  }
}

void Rigidbody::addTorque(const glm::vec3& torque, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force: pendingTorque_ += torque; break;
    case ForceMode::Acceleration: pendingAngularAcceleration_ += torque; break;
    // Torque is in world axes, like the inverse inertia; outside the world it applies unscaled.
    case ForceMode::Impulse: angularVelocity += PhysicsWorld::of(engine()).inverseInertia(*this) * torque; break;
    case ForceMode::VelocityChange: angularVelocity += torque; break;
  }
}

glm::vec3 Rigidbody::damped(const glm::vec3& velocity, float drag, float dt) {
  // Drag 0.5 over 0.02 s keeps 0.99 of the velocity; the clamp stops large products reversing it.
  return velocity * std::max(0.0f, 1.0f - dt * drag);
}

void Rigidbody::onEnable() { PhysicsWorld::of(engine()).add(*this); }

void Rigidbody::onDisable() { PhysicsWorld::of(engine()).remove(*this); }

}  // namespace esc
