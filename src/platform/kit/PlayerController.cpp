#include "platform/kit/PlayerController.h"

#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"

#include <glm/geometric.hpp>

namespace esc {

void PlayerController::declare(Declaration<PlayerController>& d) {
  d.field("currentHealth", &PlayerController::currentHealth)
      .field("walkSpeed", &PlayerController::walkSpeed)
      .field("view", &PlayerController::view);
}

void PlayerController::update() {
  if (walkSpeed == 0) return;
  const Input& input = engine().input();
  glm::vec2 stick(input.getAxis("Horizontal"), input.getAxis("Vertical"));
  if (stick == glm::vec2(0)) return;
  if (glm::length(stick) > 1) stick = glm::normalize(stick);
  const Transform& heading = view ? *view : transform();
  // Along the ground only: looking up or down does not lift the player.
  glm::vec3 forward = heading.forward();
  forward.y = 0;
  if (glm::length(forward) < 1e-4f) return;
  forward = glm::normalize(forward);
  const glm::vec3 right(forward.z, 0, -forward.x);
  transform().translate((right * stick.x + forward * stick.y) * (walkSpeed * time().deltaTime()));
}

}  // namespace esc
