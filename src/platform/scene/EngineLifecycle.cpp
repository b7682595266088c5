/*
 * Carries activity changes down the hierarchy and keeps the lists of components that take part in
 * a frame. activate and deactivate walk a tree and call enableComponent and disableComponent,
 * which flip live_ around the hooks. A newly enabled component either counts as started at once or
 * waits in pendingStarts_; one that has started gets its list slots directly. Disabling leaves
 * null holes in the lists, and compactLists closes them later and renumbers the slots.
 */
#include "platform/scene/Engine.h"

#include "platform/reflect/TypeInfo.h"
#include "platform/scene/ComponentWalk.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TreeWalk.h"

#include <algorithm>

namespace esc {

// Under an inactive parent only the stored flag changes. The object follows later, when activate
// reaches it through that parent and reads activeSelf_.
void Engine::activeSelfChanged(GameObject& object) {
  if (object.isTemplate()) return;
  const Transform* parent = object.transform_->parent_;
  const bool parentActive = !parent || parent->gameObject().activeInHierarchy_;
  if (!parentActive) return;
  if (object.activeSelf_ && !object.activeInHierarchy_) activate(object);
  if (!object.activeSelf_ && object.activeInHierarchy_) deactivate(object);
}

// Parents first: each object's components wake, then enable, then its children follow, each
// child's whole tree before the next child. Every step re-checks the object, since a hook may
// deactivate or reparent what comes next. A stack of its own, not recursion: hierarchies may be
// deeper than the thread's stack.
void Engine::activate(GameObject& root) {
  auto activateOne = [&](GameObject& object) {
    // False tells the loop below not to go on to the children.
    if (object.activeInHierarchy_ || !object.activeSelf_ || object.isTemplate()) return false;
    const Transform* parent = object.transform_->parent_;
    if (parent && !parent->gameObject().activeInHierarchy_) return false;
    object.activeInHierarchy_ = true;
    forEachComponent(object, [&](Component& component) {
      if (!object.activeInHierarchy_) return false;
      if (!component.awoken_) {
        // Set before the hook, so that an activation started from inside awake does not wake the
        // component again.
        component.awoken_ = true;
        component.awake();
      }
      return true;
    });
    // A second pass, so that the object's components have all woken before the first one is
    // enabled. A hook may already have enabled some of them, hence the live_ test.
    forEachComponent(object, [&](Component& component) {
      if (!object.activeInHierarchy_) return false;
      if (component.enabled_ && !component.live_) enableComponent(component);
      return true;
    });
    return object.activeInHierarchy_;
  };
  // Each object with the parent whose child it was when it was put here.
  auto loan = activations_.borrow();
  auto& pending = *loan;
  pending.emplace_back(&root, nullptr);
  while (!pending.empty()) {
    const auto [object, parent] = pending.back();
    pending.pop_back();
    if (parent && (!parent->gameObject().activeInHierarchy_ || object->transform_->parent_ != parent)) continue;
    if (!activateOne(*object)) continue;
    const auto& children = object->transform_->children_;
    // Reversed for the last-in, first-out stack: the first child is popped first, and its
    // descendants are pushed above its siblings.
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
      pending.emplace_back(&(*child)->gameObject(), object->transform_);
    }
  }
}

// Children first: the whole tree is marked inactive, then each object's components disable and
// lose their routines, from the deepest objects up.
void Engine::deactivate(GameObject& object) {
  auto loan = objectLists_.borrow();
  auto& tree = *loan;
  {
    auto stack = objectLists_.borrow();
    walkTree(object, *stack, [&](GameObject& o) {
      if (!o.activeInHierarchy_) return false;
      tree.push_back(&o);
      return true;
    });
  }
  // Marked before the first hook runs: an onDisable then sees the whole tree inactive, and an
  // attempt to activate a descendant stops at its inactive parent.
  for (GameObject* o : tree) o->activeInHierarchy_ = false;
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
    forEachComponent(**it, [&](Component& component) {
      if (component.live_) disableComponent(component);
      if (component.firstRoutine_ != 0) scheduler_.stopAllOwnedBy(component);
      return true;
    });
  }
}

// On an inactive object the change is only stored in enabled_; activate reads it when the object's
// turn comes.
void Engine::componentEnabledChanged(Component& component) {
  GameObject& object = *component.gameObject_;
  if (!object.activeInHierarchy_) return;
  if (component.enabled_ && !component.live_) enableComponent(component);
  if (!component.enabled_ && component.live_) disableComponent(component);
}

void Engine::enableComponent(Component& component) {
  component.live_ = true;
  component.onEnable();
  // onEnable may have disabled the component again. disableComponent has then done its work, and
  // going on would list a component that is not live.
  if (!component.live_) return;
  // Start does not come round again for a component that was disabled and re-enabled; it goes
  // straight back to the lists.
  if (component.started_) {
    addToLists(component);
  } else if (!component.startPending_) {
    const TypeInfo& type = *component.type_;
    // Layout does not wait for start: a label shown mid-frame is laid out in that frame.
    if (type.hasLayout && component.layoutSlot_ < 0) addTo(layouts_, component, component.layoutSlot_);
    if (!type.hasStart && !type.hasFixedUpdate && !type.hasUpdate && !type.hasLateUpdate) {
      // Nothing of it waits for the start pass (a transform, a collider): started now.
      component.started_ = true;
      return;
    }
    component.startPending_ = true;
    // Kept by id, since the component may be destroyed before its start is due.
    pendingStarts_.push_back(component.id());
  }
}

// The state and the slots are cleared before the hook, so an onDisable that enables the component
// again starts from a consistent state.
void Engine::disableComponent(Component& component) {
  component.live_ = false;
  component.startPending_ = false;
  removeFromLists(component);
  component.onDisable();
}

// Each slot is tested because a component may already be in a list: layouts_ takes it before
// start, the others only here. A slot below zero means it is not listed.
void Engine::addToLists(Component& component) {
  const TypeInfo& type = *component.type_;
  if (type.hasFixedUpdate && component.fixedSlot_ < 0) addTo(fixedUpdaters_, component, component.fixedSlot_);
  if (type.hasUpdate && component.updateSlot_ < 0) addTo(updaters_, component, component.updateSlot_);
  if (type.hasLateUpdate && component.lateSlot_ < 0) addTo(lateUpdaters_, component, component.lateSlot_);
  if (type.hasLayout && component.layoutSlot_ < 0) addTo(layouts_, component, component.layoutSlot_);
}

void Engine::removeFromLists(Component& component) {
  const bool inNone = component.fixedSlot_ < 0 && component.updateSlot_ < 0 && component.lateSlot_ < 0 && component.layoutSlot_ < 0;
  if (inNone) return;
  removeFrom(fixedUpdaters_, component.fixedSlot_);
  removeFrom(updaters_, component.updateSlot_);
  removeFrom(lateUpdaters_, component.lateSlot_);
  removeFrom(layouts_, component.layoutSlot_);
}

void Engine::addTo(List& list, Component& component, int& slot) {
  slot = static_cast<int>(list.size());
  list.push_back(&component);
}

// Leaves a null instead of erasing, so the slots of the other components stay right. Code that
// walks a list before compactLists must expect nulls.
void Engine::removeFrom(List& list, int& slot) {
  if (slot < 0) return;
  list[static_cast<std::size_t>(slot)] = nullptr;
  slot = -1;
  listsHaveHoles_ = true;
}

// Closes the holes and renumbers: A, null, C becomes A, C, and C's slot goes from 2 to 1. An index
// held across this call may then point at another component.
void Engine::compactLists() {
  if (!listsHaveHoles_) return;
  auto compact = [](List& list, int Component::*slot) {
    std::erase(list, nullptr);
    for (std::size_t i = 0; i < list.size(); ++i) list[i]->*slot = static_cast<int>(i);
  };
  compact(fixedUpdaters_, &Component::fixedSlot_);
  compact(updaters_, &Component::updateSlot_);
  compact(lateUpdaters_, &Component::lateSlot_);
  compact(layouts_, &Component::layoutSlot_);
  listsHaveHoles_ = false;
}

RoutineHandle Engine::startRoutine(Component& owner, Routine routine) {
  if (!owner.gameObject_->activeInHierarchy_) {
    log_.error("\"" + owner.gameObject_->path() + "\": a routine cannot start while its object is inactive");
    return {};
  }
  return scheduler_.start(std::move(routine), &owner);
}

void Engine::invoke(Component& component, std::string_view operation, float delay) {
  // Checked now, so an unknown operation is reported at the call and not when the delay ends. The
  // choice is made with no arguments.
  if (Result<const OpInfo*> op = component.type().chooseOp(operation, {}); !op) {
    log_.error(op.error());
    return;
  }
  // The name is copied because the view may not outlive the delay; a negative delay counts as
  // zero.
  schedule(component.id(), std::max(delay, 0.0f), std::string(operation));
}

}  // namespace esc
