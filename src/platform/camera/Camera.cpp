/*
 * Finds the main camera in the loaded scenes and projects world positions to screen pixels. A
 * point passes through the view matrix, then the projection, and clipToScreen finally divides by w
 * and scales to the screen. worldToScreenPoint chains these steps using the engine's current
 * screen.
 */
#include "platform/camera/Camera.h"

#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace esc {

namespace {

Camera* mainCameraIn(const GameObject& object) {
  // Nothing below an inactive object is active in the hierarchy, so the whole branch is skipped.
  if (!object.activeInHierarchy()) return nullptr;
  if (object.tag() == "MainCamera") {
    for (const auto& component : object.components()) {
      auto* camera = dynamic_cast<Camera*>(component.get());
      // A tagged object without an enabled camera does not end the search; its children are still
      // visited.
      if (camera && camera->enabled()) return camera;
    }
  }
  for (Transform* child : object.transform().children()) {
    if (Camera* found = mainCameraIn(child->gameObject())) return found;
  }
  return nullptr;
}

}  // namespace

void Camera::declare(Declaration<Camera>& d) {
  d.field("fieldOfView", &Camera::fieldOfView).field("nearClip", &Camera::nearClip).field("farClip", &Camera::farClip);
  d.field("backgroundColor", &Camera::backgroundColor)
      .field("skyGradient", &Camera::skyGradient)
      .field("skyTopColor", &Camera::skyTopColor)
      .field("ambientColor", &Camera::ambientColor)
      .field("fogDensity", &Camera::fogDensity);
}

Camera* Camera::main(Engine& engine) {
  for (const Scene* scene : engine.loadedScenes()) {
    for (const GameObject* root : scene->roots()) {
      if (Camera* found = mainCameraIn(*root)) return found;
    }
  }
  return nullptr;
}

glm::vec3 clipToScreen(const glm::vec4& clip, const Screen& screen) {
  const glm::vec2 half(static_cast<float>(screen.width) / 2, static_cast<float>(screen.height) / 2);
  if (clip.w == 0) return {half, 0};
  // On an 800 by 600 screen, clip x 1, y 0 and w 2 give x = 400 + 0.5 * 400 = 600, y = 300 and
  // depth 2.
  return {half + glm::vec2(clip.x, clip.y) / clip.w * half, clip.w};
}

glm::mat4 Camera::viewMatrix() const {
  // The right-hand matrix acts first: the world is shifted so that the camera sits at the origin,
  // and then the camera's rotation is undone. Swapping the two would rotate about the world's
  // origin instead.
  return glm::mat4_cast(glm::inverse(transform().rotation())) * glm::translate(glm::mat4(1), -transform().position());
}

glm::mat4 Camera::projectionMatrix(const Screen& screen) const {
  const float aspect =
      screen.height > 0 ? static_cast<float>(screen.width) / static_cast<float>(screen.height) : 1.0f;
  // Left-handed: the view looks along +z, so the clip w is the depth itself.
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

glm::mat4 Camera::worldToClip(const Screen& screen) const { return projectionMatrix(screen) * viewMatrix(); }

glm::vec3 Camera::worldToScreenPoint(glm::vec3 world) const {
  const Screen& screen = engine().screen();
  return clipToScreen(worldToClip(screen) * glm::vec4(world, 1), screen);
}

}  // namespace esc
