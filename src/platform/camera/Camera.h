#pragma once

#include "platform/core/Color.h"
#include "platform/scene/Component.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace esc {

class Engine;
struct Screen;
template <class T>
class Declaration;

// A clip-space position to screen pixels from the bottom-left corner, with z the depth in
// front of the camera (the clip w). Depth 0 has no projection and gives the centre.
glm::vec3 clipToScreen(const glm::vec4& clip, const Screen& screen);

// A perspective view along the object's forward axis (+z, y up), over the whole screen.
class Camera : public Component {
public:
  static constexpr std::string_view typeName = "Camera";
  static void declare(Declaration<Camera>& d);

  // The first enabled camera on an object active in the hierarchy and tagged "MainCamera",
  // over the loaded scenes' roots in order, depth first; nullptr when there is none.
  static Camera* main(Engine& engine);

  // World to view space: x right, y up, z the depth ahead. The object's scale does not
  // stretch the view, so only its position and rotation count.
  glm::mat4 viewMatrix() const;
  // View to clip space for a screen of that size: the vertical field of view over the screen's
  // height with square pixels, the near and far planes at depths -1 and 1, w the view depth.
  glm::mat4 projectionMatrix(const Screen& screen) const;
  // The two above in one: what the renderer draws with and what worldToScreenPoint projects by.
  glm::mat4 worldToClip(const Screen& screen) const;

  // Screen pixels from the bottom-left corner, and z the depth in front of the camera. A point
  // behind the camera comes out mirrored through the screen centre with a negative z; a point
  // at depth 0 has no projection and gives the screen centre with z 0.
  glm::vec3 worldToScreenPoint(glm::vec3 world) const;

  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000;
  // What the renderer draws behind the scene: the background colour, or with the sky gradient a
  // blend from it at the horizon up to the sky's top colour. Fog fades into the background colour.
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
  bool skyGradient = false;
  Color skyTopColor{0.1f, 0.2f, 0.45f, 1};
  Color ambientColor{0.2f, 0.2f, 0.2f, 1};  // light from everywhere, added to the sun's
  float fogDensity = 0;  // per metre, exponential squared; 0 is clear air
};

}  // namespace esc
