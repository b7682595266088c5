/*
 * Each frame chooses between the target and the starting place as goal, walks and turns toward it,
 * then strikes if close enough. The strike is tested after the move, so it uses the new position.
 */
#include "platform/kit/MeleeAI.h"

#include "platform/kit/PlayerController.h"
#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace esc {

namespace {

glm::vec3 flat(const glm::vec3& v) { return {v.x, 0, v.z}; }

}  // namespace

void MeleeAI::declare(Declaration<MeleeAI>& d) {
  d.field("currentHealth", &MeleeAI::currentHealth)
      .field("target", &MeleeAI::target)
      .field("reach", &MeleeAI::reach)
      .field("damage", &MeleeAI::damage)
      .field("attackInterval", &MeleeAI::attackInterval)
      .field("sightRange", &MeleeAI::sightRange)
      .field("moveSpeed", &MeleeAI::moveSpeed)
      .readOnly("attacksMade", &MeleeAI::attacksMade);
}

void MeleeAI::start() { home_ = transform().position(); }

void MeleeAI::update() {
  const float dt = time().deltaTime();
  PlayerController* player = target.get();
  if (!player || dt <= 0 || currentHealth <= 0) return;
  Transform& self = transform();
  const glm::vec3 targetPosition = player->transform().position();
  // Sight is measured from `home_`, not from where the enemy stands now, so the target cannot draw
  // it ever farther away.
  const bool inSight = !player->isDown() && glm::length(flat(targetPosition - home_)) <= sightRange;
  const glm::vec3 goal = inSight ? targetPosition : home_;
  glm::vec3 toGoal = flat(goal - self.position());
  const float distance = glm::length(toGoal);
  // Up close it stops, so it strikes rather than pushes.
  const float keep = inSight ? reach * 0.6f : 0.0f;
  if (distance > keep + 1e-3f && moveSpeed > 0) {
    // The stride ends at the keeping distance: with a reach of 1.6 that is 0.96, so from 2 away it
    // moves at most 1.04.
    const float stride = std::min(moveSpeed * dt, distance - keep);
    self.setPosition(self.position() + toGoal / distance * stride);
  }
  if (inSight && distance > 1e-3f) {
    // Zero yaw faces +z, hence x before z. Walking home leaves the rotation as it was.
    self.setRotation(glm::angleAxis(std::atan2(toGoal.x, toGoal.z), glm::vec3(0, 1, 0)));
  }
  // Height counts here, unlike in sight and walking. Sight is not required, so an enemy with
  // `sightRange` 0 still strikes what comes within reach.
  if (player->isDown() || glm::length(targetPosition - self.position()) > reach) return;
  const double now = time().time();
  // `lastAttack_` starts far in the past, so the first strike does not wait.
  if (now - lastAttack_ < attackInterval) return;
  lastAttack_ = now;
  ++attacks_;
  player->TakeDamage(damage);
}

}  // namespace esc
