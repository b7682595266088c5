#pragma once

#include "platform/graphics/RenderSnapshot.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace esc {

// The sun's view for the shadow map: an orthographic box along `sunDirection` that covers the
// ground in front of the camera, moved in whole texels so shadows do not shimmer as it follows.
glm::mat4 shadowFrame(const ViewSnapshot& view, glm::vec3 sunDirection, int mapSize);

}  // namespace esc
