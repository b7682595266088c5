/*
 * Builds an object around its transform and answers queries about it, leaving activation and the
 * adding of components to the engine, which runs the hooks.
 */
#include "platform/scene/GameObject.h"

#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"

#include <algorithm>

namespace esc {

GameObject::GameObject(Engine& engine, std::string&& name, Scene* scene, std::size_t components)
    : engine_(&engine), name_(std::move(name)), scene_(scene) {
  components_.reserve(components);
  // Linked by hand, as Engine::addComponent does for others, but without hooks: the transform
  // wakes with the rest in activate.
  auto transform = std::make_unique<Transform>();
  transform->gameObject_ = this;
  transform->type_ = &typeInfo<Transform>();
  transform_ = transform.get();
  components_.push_back(std::move(transform));
}

GameObject::~GameObject() {
  // Components go last-added first; the transform, added first, goes last.
  while (!components_.empty()) components_.pop_back();
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  engine_->activeSelfChanged(*this);
}

Component& GameObject::addComponent(const TypeInfo& type) { return engine_->addComponent(*this, type); }

// The first match in the order of adding wins, and null means there is none.
Component* GameObject::getComponent(const TypeInfo& type) const {
  for (const auto& component : components_) {
    if (type.isInstance(*component)) return component.get();
  }
  return nullptr;
}

std::string GameObject::path() const {
  std::vector<const GameObject*> chain;
  // Gathered from this object up to the root, then read backwards: C, B, A gives A/B/C.
  for (const Transform* t = transform_; t; t = t->parent()) chain.push_back(&t->gameObject());
  std::string out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!out.empty()) out += '/';
    out += (*it)->name_;
  }
  return out;
}

}  // namespace esc
