/*
 * Carries one ray hit; the collider stays null until filled in.
 */
#pragma once

#include <glm/vec3.hpp>

namespace esc {

class Collider;

struct RaycastHit {
  Collider* collider = nullptr;
  glm::vec3 point{0};
  glm::vec3 normal{0};
  float distance = 0;
};

}  // namespace esc
