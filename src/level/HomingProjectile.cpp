/*
 * Turns the object toward its target and then derives the motion from the new forward direction,
 * so a turn already counts in the same step. Without a target it flies straight on.
 */
#include "level/HomingProjectile.h"

#include "platform/core/Rotation.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Declaration.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace esc {

void HomingProjectile::declare(Declaration<HomingProjectile>& d) {
  d.field("target", &HomingProjectile::target)
      .field("speed", &HomingProjectile::speed)
      .field("turnSpeed", &HomingProjectile::turnSpeed);
}

void HomingProjectile::fixedUpdate() {
  const float step = time().deltaTime();
  Transform& self = transform();
  if (target) {
    const glm::vec3 toTarget = target->position() - self.position();
    const float distance = glm::length(toTarget);
    // At the target itself there is no direction to divide out, so the heading is kept.
    if (distance > 1e-5f) {
      const glm::vec3 forward = self.forward();
      const glm::vec3 wanted = toTarget / distance;
      // Rounding can push the dot product just past 1, where acos gives NaN.
      const float angle = glm::degrees(std::acos(std::clamp(glm::dot(forward, wanted), -1.0f, 1.0f)));
      glm::vec3 axis = glm::cross(forward, wanted);
      // Straight away from the target the cross product vanishes: turn about the own up axis.
      if (glm::length(axis) < 1e-6f) axis = self.up();
      // The smaller value prevents overshoot: 180 degrees per second over 0.02 s allows 3.6
      // degrees, but a target 2 degrees off gets exactly 2. A negative turnSpeed counts as zero.
      const float turn = std::min(angle, std::max(turnSpeed, 0.0f) * step);
      if (turn > 0) self.setRotation(angleAxis(turn, axis) * self.rotation());
    }
  }
  const glm::vec3 velocity = self.forward() * speed;
  Rigidbody* body = gameObject().getComponent<Rigidbody>();
  if (body && !body->isKinematic) {
    body->velocity = velocity;
  } else {
    self.translate(velocity * step);
  }
}

}  // namespace esc
