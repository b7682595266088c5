#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace esc {

// The scene looks along +z with y up and x to the right; OpenGL's view space looks down -z.
// Both matrices agree with Camera::worldToScreenPoint, so what is drawn at a pixel is what the
// HUD's markers point at.
glm::mat4 viewFromWorld(const glm::vec3& position, const glm::quat& rotation);
glm::mat4 perspectiveProjection(float fieldOfViewDegrees, float aspect, float nearClip, float farClip);

}  // namespace esc
