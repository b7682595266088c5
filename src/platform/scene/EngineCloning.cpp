/*
 * Copies an object and everything under it in two passes. cloneTree builds the new hierarchy and
 * records each original with its copy in cloneMap_; copyOf then copies component fields with that
 * map at hand, when all the copies exist. Both instantiate forms set the placement while the copy
 * is still detached, then call place, which activates it. So awake hooks see copied fields and the
 * final placement.
 */
#include "platform/scene/Engine.h"

#include "platform/reflect/Declaration.h"
#include "platform/scene/Transform.h"

namespace esc {

// Parents before children, with a stack of its own: a hierarchy grown at run time may be deeper
// than the thread's stack.
GameObject* Engine::cloneTree(const GameObject& root) {
  CloneMap& map = cloneMap_;
  auto& pairs = clonePairs_;
  auto& pending = clonePending_;
  GameObject* rootCopy = nullptr;
  pending.clear();
  pending.emplace_back(&root, nullptr);
  while (!pending.empty()) {
    const auto [original, parentCopy] = pending.back();
    pending.pop_back();
    GameObject& copy = newObject(std::string(original->name_), nullptr, original->components_.size());
    copy.tag_ = original->tag_;
    copy.layer_ = original->layer_;
    copy.activeSelf_ = original->activeSelf_;
    map.add(*original, copy);
    const Transform& from = original->transform();
    Transform& to = copy.transform();
    to.localPosition_ = from.localPosition_;
    to.localRotation_ = from.localRotation_;
    to.localScale_ = from.localScale_;
    map.add(from, to);
    to.children_.reserve(from.children_.size());
    for (const auto& component : original->components_) {
      // The GameObject constructor has already made the copy's transform, and its values were
      // copied above; going on here would add a second one.
      if (component.get() == original->transform_) continue;
      std::unique_ptr<Component> made = component->type().create();
      made->gameObject_ = &copy;
      made->type_ = &component->type();
      made->enabled_ = component->enabled_;
      map.add(*component, *made);
      pairs.emplace_back(component.get(), made.get());
      copy.components_.push_back(std::move(made));
    }
    if (parentCopy) {
      attachDetached(to, *parentCopy);
    } else {
      rootCopy = &copy;
    }
    // Pushed last to first, so children A, B, C are popped as A, B, C and attachDetached appends
    // them in their original order.
    for (auto child = from.children_.rbegin(); child != from.children_.rend(); ++child) {
      pending.emplace_back(&(*child)->gameObject(), &to);
    }
  }
  return rootCopy;
}

GameObject* Engine::copyOf(const GameObject& original) {
  // These buffers are reused from call to call. An awake hook that instantiates again does so from
  // place, after copyOf has finished with them.
  cloneMap_.clear();
  clonePairs_.clear();
  GameObject* copy = cloneTree(original);
  cloneMap_.seal();
  for (auto [from, to] : clonePairs_) {
    for (const FieldInfo& field : from->type().fields) {
      if (field.copied && field.copy) field.copy(*from, *to, cloneMap_);
    }
  }
  return copy;
}

GameObject* Engine::instantiate(const GameObject& original, Transform* parent) {
  GameObject* copy = copyOf(original);
  if (!parent && !original.isTemplate()) {
    // A copy of a live object made without a parent stands where the original stands.
    const Transform& from = original.transform();
    Transform& to = copy->transform();
    to.localPosition_ = from.position();
    to.localRotation_ = from.rotation();
    to.localScale_ = from.lossyScale();
    to.markMoved();
  }
  place(*copy, parent, parent ? parent->gameObject().scene() : activeScene_.get());
  return copy;
}

GameObject* Engine::instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                                Transform* parent) {
  GameObject* copy = copyOf(original);
  Transform& t = copy->transform();
  // Place it in the hierarchy first so that the world placement is taken relative to the parent.
  if (parent) {
    // A one-sided link, only for the two conversions below: the parent's children_ does not list
    // the copy until place links both sides.
    t.parent_ = parent;
    t.setPosition(position);
    t.setRotation(rotation);
    t.parent_ = nullptr;
  } else {
    t.localPosition_ = position;
    t.localRotation_ = glm::normalize(rotation);
    t.markMoved();
  }
  place(*copy, parent, parent ? parent->gameObject().scene() : activeScene_.get());
  return copy;
}

}  // namespace esc
