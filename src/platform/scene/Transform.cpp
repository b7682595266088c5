#include "platform/scene/Transform.h"

#include "platform/core/Rotation.h"
#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace esc {

void Transform::declare(Declaration<Transform>& d) {
  d.derived("position", &Transform::position, &Transform::setPosition)
      .derived("eulerAngles", &Transform::eulerAngles, &Transform::setEulerAngles)
      .property("localPosition", &Transform::localPosition, &Transform::setLocalPosition)
      .derived("localEulerAngles", &Transform::localEulerAngles, &Transform::setLocalEulerAngles)
      .property("localRotation", &Transform::localRotation, &Transform::setLocalRotation)
      .property("localScale", &Transform::localScale, &Transform::setLocalScale);
}

glm::vec3 Transform::localEulerAngles() const { return eulerFromQuat(localRotation_); }

void Transform::setLocalEulerAngles(const glm::vec3& degrees) { localRotation_ = quatFromEuler(degrees); }

glm::mat4 Transform::localToWorldMatrix() const {
  glm::mat4 local = glm::translate(glm::mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(glm::mat4(1), localScale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

glm::vec3 Transform::position() const {
  return parent_ ? glm::vec3(parent_->localToWorldMatrix() * glm::vec4(localPosition_, 1)) : localPosition_;
}

void Transform::setPosition(const glm::vec3& position) {
  localPosition_ = parent_ ? glm::vec3(glm::inverse(parent_->localToWorldMatrix()) * glm::vec4(position, 1)) : position;
}

glm::quat Transform::rotation() const {
  return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

void Transform::setRotation(const glm::quat& rotation) {
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * rotation : rotation);
}

glm::vec3 Transform::eulerAngles() const { return eulerFromQuat(rotation()); }

void Transform::setEulerAngles(const glm::vec3& degrees) { setRotation(quatFromEuler(degrees)); }

glm::vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

glm::vec3 Transform::transformPoint(const glm::vec3& point) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(point, 1));
}

glm::vec3 Transform::transformDirection(const glm::vec3& direction) const { return rotation() * direction; }

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& point) const {
  return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(point, 1));
}

glm::vec3 Transform::inverseTransformDirection(const glm::vec3& direction) const {
  return glm::inverse(rotation()) * direction;
}

void Transform::rotate(const glm::vec3& degrees) {
  localRotation_ = glm::normalize(localRotation_ * quatFromEuler(degrees));
}

void Transform::setParent(Transform* parent, bool keepWorldPlacement) {
  engine().reparent(*this, parent, keepWorldPlacement);
}

Transform& Transform::root() {
  Transform* top = this;
  while (top->parent_) top = top->parent_;
  return *top;
}

Transform* Transform::find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const auto match = std::find_if(current->children_.begin(), current->children_.end(),
                                    [&](Transform* child) { return child->gameObject().name() == name; });
    if (match == current->children_.end()) return nullptr;
    current = *match;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(current);
}

bool Transform::isChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &other) return true;
  }
  return false;
}

std::size_t Transform::siblingIndex() const { return engine().siblingIndex(*this); }

void Transform::setSiblingIndex(std::size_t index) { engine().setSiblingIndex(*this, index); }

void Transform::setAsLastSibling() { engine().setSiblingIndex(*this, static_cast<std::size_t>(-1)); }

}  // namespace esc
