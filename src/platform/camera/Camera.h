#pragma once

#include "platform/core/Color.h"
#include "platform/scene/Component.h"

#include <glm/vec3.hpp>

namespace esc {

class Engine;
template <class T>
class Declaration;

// A perspective view along the object's forward axis (+z, y up), over the whole screen.
class Camera : public Component {
public:
  static constexpr std::string_view typeName = "Camera";
  static void declare(Declaration<Camera>& d);

  // The first enabled camera on an object active in the hierarchy and tagged "MainCamera",
  // over the loaded scenes' roots in order, depth first; nullptr when there is none.
  static Camera* main(Engine& engine);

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
