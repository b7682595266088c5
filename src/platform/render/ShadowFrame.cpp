#include "platform/render/ShadowFrame.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace esc {

namespace {

constexpr float reach = 45;     // metres around the covered point
constexpr float ahead = 20;     // how far in front of the camera that point lies
constexpr float depth = 240;    // the box's length along the sun

}  // namespace

glm::mat4 shadowFrame(const ViewSnapshot& view, glm::vec3 sunDirection, int mapSize) {
  const glm::vec3 forward = glm::vec3(glm::inverse(view.view)[2]);
  const glm::vec3 flatForward = glm::length(glm::vec3(forward.x, 0, forward.z)) > 1e-3f
                                    ? glm::normalize(glm::vec3(forward.x, 0, forward.z))
                                    : glm::vec3(0, 0, 1);
  const glm::vec3 centre = view.position + flatForward * ahead;
  const glm::vec3 up = std::abs(sunDirection.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  glm::mat4 lightView = glm::lookAt(glm::vec3(0), sunDirection, up);
  // Snap the centre to the map's texel grid in the sun's view.
  const float texel = 2 * reach / static_cast<float>(mapSize);
  glm::vec3 c = glm::vec3(lightView * glm::vec4(centre, 1));
  c.x = std::floor(c.x / texel) * texel;
  c.y = std::floor(c.y / texel) * texel;
  const glm::mat4 projection = glm::ortho(c.x - reach, c.x + reach, c.y - reach, c.y + reach, -c.z - depth / 2,
                                          -c.z + depth / 2);
  return projection * lightView;
}

}  // namespace esc
