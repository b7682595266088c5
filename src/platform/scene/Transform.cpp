/*
 * Stores local placement alone and derives world placement on demand by walking the parent chain,
 * so a world read costs time in proportion to depth and there is no cached matrix to refresh.
 * World setters convert the value into the parent's space and store the local result. Each
 * placement setter takes a fresh stamp from one per-thread clock, which lets a whole chain be
 * checked for movement by taking a maximum. Changes of parent and sibling order go through the
 * engine.
 */
#include "platform/scene/Transform.h"

#include "platform/core/Rotation.h"
#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ObjectPath.h"

#include <algorithm>
#include <array>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

namespace esc {

namespace {

// The clock of placement stamps. Scene objects live on one thread; one clock per thread keeps
// stamps growing without a lock.
constinit thread_local std::uint64_t placementClock = 0;

}  // namespace

// The clock is raised before it is read, so the first stamp is 1 and 0 stays below them all.
Transform::Transform() : movedAt_(++placementClock) {}

void Transform::markMoved() { movedAt_ = ++placementClock; }

std::uint64_t Transform::placementStamp() const {
  std::uint64_t stamp = 0;
  // With a parent stamped 9 and a child stamped 5, the child reports 9. The shared clock makes the
  // next move of either larger than both, so the maximum has to grow.
  for (const Transform* t = this; t; t = t->parent_) stamp = std::max(stamp, t->movedAt_);
  return stamp;
}

void Transform::declare(Declaration<Transform>& d) {
  d.derived("position", &Transform::position, &Transform::setPosition)
      .derived("eulerAngles", &Transform::eulerAngles, &Transform::setEulerAngles)
      .property("localPosition", &Transform::localPosition, &Transform::setLocalPosition)
      .derived("localEulerAngles", &Transform::localEulerAngles, &Transform::setLocalEulerAngles)
      .property("localRotation", &Transform::localRotation, &Transform::setLocalRotation)
      .property("localScale", &Transform::localScale, &Transform::setLocalScale);
}

glm::vec3 Transform::localEulerAngles() const { return eulerFromQuat(localRotation_); }

void Transform::setLocalEulerAngles(const glm::vec3& degrees) {
  localRotation_ = quatFromEuler(degrees);
  markMoved();
}

namespace {

// Calls `visit` on `t` and its ancestors, root first, without recursing: hierarchies built at
// run time may be deeper than the stack. Usual depths fit the buffer, so nothing allocates.
template <class Visit>
void fromRootDown(const Transform* t, Visit visit) {
  constexpr std::size_t kInline = 64;
  std::array<const Transform*, kInline> inlineChain;
  std::vector<const Transform*> longChain;
  std::size_t depth = 0;
  for (const Transform* a = t; a; a = a->parent()) {
    if (depth < kInline) {
      inlineChain[depth] = a;
    } else {
      // The 65th transform lands here: the 64 gathered so far are copied over first, so longChain
      // holds the whole chain and not just its overflow.
      if (longChain.empty()) longChain.assign(inlineChain.begin(), inlineChain.end());
      longChain.push_back(a);
    }
    ++depth;
  }
  const Transform* const* chain = longChain.empty() ? inlineChain.data() : longChain.data();
  // The chain was gathered upwards from `t`, so the last index is the root and index 0 is `t`.
  for (std::size_t i = depth; i-- > 0;) visit(*chain[i]);
}

// Scale applies first, then rotation, then translation: with position (5,0,0), scale 2 and no
// rotation, the point (1,0,0) becomes (7,0,0).
glm::mat4 localMatrix(const Transform& t) {
  return glm::translate(glm::mat4(1), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
         glm::scale(glm::mat4(1), t.localScale());
}

}  // namespace

glm::mat4 Transform::localToWorldMatrix() const {
  glm::mat4 world(1);
  bool root = true;
  fromRootDown(this, [&](const Transform& t) {
    world = root ? localMatrix(t) : world * localMatrix(t);
    root = false;
  });
  return world;
}

glm::vec3 Transform::position() const {
  // The parent's matrix is enough, as a transform's own rotation and scale do not move its origin.
  return parent_ ? glm::vec3(parent_->localToWorldMatrix() * glm::vec4(localPosition_, 1)) : localPosition_;
}

void Transform::setPosition(const glm::vec3& position) {
  // Under an unrotated parent at (10,0,0) with scale 2, the world position (14,0,0) is stored as
  // (2,0,0). The inverse exists only while no ancestor has a zero scale on an axis.
  localPosition_ = parent_ ? glm::vec3(glm::inverse(parent_->localToWorldMatrix()) * glm::vec4(position, 1)) : position;
  markMoved();
}

glm::quat Transform::rotation() const {
  glm::quat world;
  bool root = true;
  fromRootDown(this, [&](const Transform& t) {
    // Normalizing after each product keeps rounding errors from building up along a deep chain.
    world = root ? t.localRotation_ : glm::normalize(world * t.localRotation_);
    root = false;
  });
  return world;
}

void Transform::setRotation(const glm::quat& rotation) {
  // World rotation is parent times local, so the local part is the parent's inverse times the
  // wanted rotation, in that order.
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * rotation : rotation);
  markMoved();
}

glm::vec3 Transform::eulerAngles() const { return eulerFromQuat(rotation()); }

void Transform::setEulerAngles(const glm::vec3& degrees) { setRotation(quatFromEuler(degrees)); }

glm::vec3 Transform::lossyScale() const {
  glm::vec3 scale(1);
  // A plain product per axis that leaves rotations out, so it only approximates the matrix when a
  // turned child sits under an uneven scale.
  fromRootDown(this, [&](const Transform& t) { scale *= t.localScale_; });
  return scale;
}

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
  // Multiplying on the right turns about the object's own axes; on the left it would turn about
  // the parent's.
  localRotation_ = glm::normalize(localRotation_ * quatFromEuler(degrees));
  markMoved();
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
  // "A/B" looks for "A" among the children, then for "B" among the children of that match. An
  // empty path returns this transform, and a slash at the end changes nothing, as the rest is then
  // empty.
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const Transform* match = pickPathStep(current->children_, name, [](const Transform& t) { return t.gameObject().name(); });
    if (!match) return nullptr;
    current = match;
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
