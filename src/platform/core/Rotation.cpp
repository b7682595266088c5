#include "platform/core/Rotation.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>

namespace esc {

namespace {

float wrapDegrees(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0) wrapped += 360.0f;
  // fmod can land on 360 after the addition for tiny negatives; adding 0 turns -0 into 0.
  return wrapped >= 360.0f ? 0.0f : wrapped + 0.0f;
}

}  // namespace

glm::quat quatFromEuler(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

glm::vec3 eulerFromQuat(const glm::quat& rotation) {
  // With R = Ry * Rx * Rz: R[1][2] = -sin x, R[0][2] / R[2][2] give y, R[1][0] / R[1][1] give z
  // (rows, columns). glm matrices are indexed [column][row].
  const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
  auto at = [&](int row, int column) { return m[column][row]; };
  const float sinX = std::clamp(-at(1, 2), -1.0f, 1.0f);
  float x = std::asin(sinX);
  float y;
  float z;
  if (std::abs(sinX) < 0.9999999f) {
    y = std::atan2(at(0, 2), at(2, 2));
    z = std::atan2(at(1, 0), at(1, 1));
  } else {
    // Looking straight up or down: z folds into y.
    y = std::atan2(-at(2, 0), at(0, 0));
    z = 0;
  }
  return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

glm::quat angleAxis(float degrees, const glm::vec3& axis) {
  const float length = glm::length(axis);
  if (length < 1e-12f) return glm::quat(1, 0, 0, 0);
  return glm::angleAxis(glm::radians(degrees), axis / length);
}

}  // namespace esc
