/*
 * Builds the camera's view matrix and its perspective projection with glm.
 */
#include "platform/graphics/ViewMatrices.h"

#include <glm/gtc/matrix_transform.hpp>

namespace esc {

glm::mat4 viewFromWorld(const glm::vec3& position, const glm::quat& rotation) {
  const glm::mat4 worldFromView = glm::translate(glm::mat4(1), position) * glm::mat4_cast(rotation);
  // The z flip applies last, to points already in the camera's frame: one 5 units ahead, at z = 5,
  // lands at -5.
  return glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * glm::inverse(worldFromView);
}

glm::mat4 perspectiveProjection(float fieldOfViewDegrees, float aspect, float nearClip, float farClip) {
  return glm::perspective(glm::radians(fieldOfViewDegrees), aspect, nearClip, farClip);
}

}  // namespace esc
