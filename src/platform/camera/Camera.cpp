#include "platform/camera/Camera.h"

#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace esc {

namespace {

Camera* mainCameraIn(const GameObject& object) {
  if (!object.activeInHierarchy()) return nullptr;
  if (object.tag() == "MainCamera") {
    for (const auto& component : object.components()) {
      auto* camera = dynamic_cast<Camera*>(component.get());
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

glm::vec3 Camera::worldToScreenPoint(glm::vec3 world) const {
  const Screen& screen = engine().screen();
  const glm::vec2 half(static_cast<float>(screen.width) / 2, static_cast<float>(screen.height) / 2);
  // The object's scale does not stretch the view, so only its position and rotation count.
  const glm::vec3 view = glm::inverse(transform().rotation()) * (world - transform().position());
  if (view.z == 0) return {half, 0};
  // Half the screen's height spans tan(fov / 2) at depth 1; pixels are square.
  const float pixelsPerUnit = half.y / std::tan(glm::radians(fieldOfView) / 2);
  return {half + glm::vec2(view.x, view.y) * (pixelsPerUnit / view.z), view.z};
}

}  // namespace esc
