#pragma once

#include "platform/reflect/TypeInfo.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TreeWalk.h"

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
  T* found = nullptr;
  walkTree(*this, [&](const GameObject& object) {
    if (found || (!includeInactive && !object.activeInHierarchy_ && !object.isTemplate())) return false;
    found = object.getComponent<T>();
    return !found;
  });
  return found;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  walkTree(*this, [&](const GameObject& object) {
    if (!includeInactive && !object.activeInHierarchy_ && !object.isTemplate()) return false;
    for (const auto& component : object.components_) {
      if (auto* typed = dynamic_cast<T*>(component.get())) found.push_back(typed);
    }
    return true;
  });
  return found;
}

}  // namespace esc
