#pragma once

#include "platform/core/BlockPool.h"
#include "platform/scene/Component.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

namespace esc {

template <class T>
class Declaration;

// Placement of a scene object relative to its parent, and the object hierarchy itself.
class Transform : public Component {
public:
  static constexpr std::string_view typeName = "Transform";
  using ChildList = std::vector<Transform*, PoolAllocator<Transform*>>;
  static void declare(Declaration<Transform>& d);

  Transform();

  // Local placement, relative to the parent.
  const glm::vec3& localPosition() const { return localPosition_; }
  void setLocalPosition(const glm::vec3& position) {
    localPosition_ = position;
    markMoved();
  }
  const glm::quat& localRotation() const { return localRotation_; }
  void setLocalRotation(const glm::quat& rotation) {
    localRotation_ = glm::normalize(rotation);
    markMoved();
  }
  const glm::vec3& localScale() const { return localScale_; }
  void setLocalScale(const glm::vec3& scale) {
    localScale_ = scale;
    markMoved();
  }
  glm::vec3 localEulerAngles() const;
  void setLocalEulerAngles(const glm::vec3& degrees);

  // World placement.
  glm::vec3 position() const;
  void setPosition(const glm::vec3& position);
  glm::quat rotation() const;
  void setRotation(const glm::quat& rotation);
  glm::vec3 eulerAngles() const;
  void setEulerAngles(const glm::vec3& degrees);
  glm::vec3 lossyScale() const;
  glm::mat4 localToWorldMatrix() const;
  // Grows whenever the world placement may have changed: this transform's own placement or
  // parent, or any of its parents' placements. An equal stamp means nothing moved since; what
  // keeps a copy of a world placement compares stamps instead of placements.
  std::uint64_t placementStamp() const;

  glm::vec3 transformPoint(const glm::vec3& point) const;
  glm::vec3 transformDirection(const glm::vec3& direction) const;  // rotation only
  glm::vec3 inverseTransformPoint(const glm::vec3& point) const;
  glm::vec3 inverseTransformDirection(const glm::vec3& direction) const;
  glm::vec3 forward() const { return transformDirection({0, 0, 1}); }
  glm::vec3 right() const { return transformDirection({1, 0, 0}); }
  glm::vec3 up() const { return transformDirection({0, 1, 0}); }

  // Turns by Euler angles in degrees about the object's own axes.
  void rotate(const glm::vec3& degrees);
  void translate(const glm::vec3& offset) { setPosition(position() + offset); }

  // Hierarchy.
  Transform* parent() const { return parent_; }
  // Keeps the world placement unless `keepWorldPlacement` is false; nullptr makes it a root.
  void setParent(Transform* parent, bool keepWorldPlacement = true);
  void detachFromParent() { setParent(nullptr); }
  Transform& root();
  const ChildList& children() const { return children_; }
  std::size_t childCount() const { return children_.size(); }
  Transform* child(std::size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
  Transform* firstChild() const { return child(0); }
  // The first child with that name, or a "A/B" path below this transform; "Row[2]" is the
  // third child named "Row".
  Transform* find(std::string_view path) const;
  // Whether this transform is `other` or lies anywhere below it.
  bool isChildOf(const Transform& other) const;

  std::size_t siblingIndex() const;
  void setSiblingIndex(std::size_t index);
  void setAsFirstSibling() { setSiblingIndex(0); }
  void setAsLastSibling();

private:
  friend class Engine;

  // Its own placement or parent changed.
  void markMoved();

  glm::vec3 localPosition_{0};
  glm::quat localRotation_{1, 0, 0, 0};
  glm::vec3 localScale_{1};
  Transform* parent_ = nullptr;
  ChildList children_;
  std::uint64_t movedAt_;  // the stamp of its own latest change
};

}  // namespace esc
