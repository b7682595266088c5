#pragma once

#include "platform/reflect/TypeInfo.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace esc {

template <class T>
T& GameObject::addComponent() {
  return static_cast<T&>(addComponent(typeInfo<T>()));
}

template <class T>
T* GameObject::getComponent() const {
  for (const auto& component : components_) {
    if (auto* found = dynamic_cast<T*>(component.get())) return found;
  }
  return nullptr;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_ && !isTemplate()) return nullptr;
  if (T* found = getComponent<T>()) return found;
  for (Transform* child : transform_->children()) {
    if (T* found = child->gameObject().getComponentInChildren<T>(includeInactive)) return found;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  auto collect = [&](const GameObject& object, auto& self) -> void {
    if (!includeInactive && !object.activeInHierarchy_ && !object.isTemplate()) return;
    for (const auto& component : object.components_) {
      if (auto* typed = dynamic_cast<T*>(component.get())) found.push_back(typed);
    }
    for (Transform* child : object.transform_->children()) self(child->gameObject(), self);
  };
  collect(*this, collect);
  return found;
}

}  // namespace esc
