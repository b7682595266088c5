#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace esc {

// Euler angles in degrees, applied about z, then x, then y (the usual order for a game with
// y up and z forward).
glm::quat quatFromEuler(const glm::vec3& degrees);
// Each angle in [0, 360).
glm::vec3 eulerFromQuat(const glm::quat& rotation);
// The rotation of `degrees` about `axis` (normalised here; a zero axis gives no rotation).
glm::quat angleAxis(float degrees, const glm::vec3& axis);

}  // namespace esc
