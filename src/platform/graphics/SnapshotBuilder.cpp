#include "platform/graphics/SnapshotBuilder.h"

#include "platform/camera/Camera.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/kit/PostEffect.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

namespace esc {

namespace {

glm::mat4 localMatrix(const Transform& t) {
  return glm::translate(glm::mat4(1), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
         glm::scale(glm::mat4(1), t.localScale());
}

void collect(const GameObject& object, const glm::mat4& parentWorld, RenderSnapshot& out) {
  if (!object.activeSelf()) return;
  const glm::mat4 world = parentWorld * localMatrix(object.transform());
  for (const auto& component : object.components()) {
    if (!component->enabled()) continue;
    if (const auto* mesh = dynamic_cast<const MeshRenderer*>(component.get())) {
      out.meshes.push_back({mesh->mesh, world, mesh->color, mesh->emissive});
    } else if (const auto* light = dynamic_cast<const Light*>(component.get())) {
      const glm::vec3 direction = glm::normalize(glm::vec3(world * glm::vec4(0, 0, 1, 0)));
      out.lights.push_back({direction, light->color, light->intensity, light->shadows});
    }
  }
  for (const Transform* child : object.transform().children()) collect(child->gameObject(), world, out);
}

ViewSnapshot viewOf(const Camera& camera, const Screen& screen) {
  ViewSnapshot view;
  view.present = true;
  view.position = camera.transform().position();
  view.view = camera.viewMatrix();
  view.projection = camera.projectionMatrix(screen);
  view.background = camera.backgroundColor;
  view.skyGradient = camera.skyGradient;
  view.skyTop = camera.skyTopColor;
  view.ambient = camera.ambientColor;
  view.fogDensity = camera.fogDensity;
  const auto* effect = camera.gameObject().getComponent<PostEffect>();
  view.bloom = effect && effect->enabled() && effect->bloom;
  return view;
}

}  // namespace

void buildSnapshot(Engine& engine, RenderSnapshot& out) {
  out.width = engine.screen().width;
  out.height = engine.screen().height;
  out.meshes.clear();
  out.lights.clear();
  for (const Scene* scene : engine.loadedScenes()) {
    for (const GameObject* root : scene->roots()) collect(*root, glm::mat4(1), out);
  }
  const Camera* camera = Camera::main(engine);
  out.view = camera ? viewOf(*camera, engine.screen()) : ViewSnapshot{};
}

}  // namespace esc
