/*
 * Removes objects at three levels of urgency. destroy only queues an id or schedules it for later;
 * destroyQueued turns queued ids into batches for destroyNow. That one runs the hooks while all
 * links still stand, then unlinks the doomed objects, and frees them last. destroyDetached skips
 * the hooks and the unlinking, so its root must not be listed by a parent or a scene.
 */
#include "platform/scene/Engine.h"

#include "platform/core/Invariant.h"
#include "platform/scene/ComponentWalk.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TreeWalk.h"

#include <algorithm>

namespace esc {

namespace {

// Every object of the hierarchy under `root`, parents before children.
void collectTree(GameObject& root, std::vector<GameObject*>& out) {
  walkTree(root, [&](GameObject& object) {
    out.push_back(&object);
    return true;
  });
}

}  // namespace

// Constant time: the last object fills the gap. With five objects and index 1, the fifth moves to
// slot 1, its worldIndex_ becomes 1 and slot 4 is popped. The assignment frees the removed object,
// so nothing may read it afterwards.
void Engine::removeFromWorld(GameObject& object) {
  const std::size_t index = object.worldIndex_;
  // A stale index would take another object's place in the world.
  if (!invariant(index < objects_.size() && objects_[index].get() == &object)) return;
  objects_[index] = std::move(objects_.back());
  objects_[index]->worldIndex_ = index;
  objects_.pop_back();
}

void Engine::destroyDetached(GameObject& root) {
  std::vector<GameObject*> tree;
  collectTree(root, tree);
  for (GameObject* object : tree) {
    for (const auto& c : object->components_) scheduler_.stopAllOwnedBy(*c);
  }
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
    GameObject* object = *it;
    removeFromWorld(*object);
  }
}

void Engine::destroy(GameObject& object, float delay) {
  if (object.isTemplate()) return;
  if (delay > 0) {
    schedule(object.id(), delay, {});
    return;
  }
  if (object.destroyPending_) return;
  object.destroyPending_ = true;
  destroyQueue_.push_back(object.id());
}

void Engine::destroyQueued() {
  // Hooks may destroy more objects: go on until nothing is left.
  while (!destroyQueue_.empty()) {
    destroyBatch_.clear();
    // Swapped out, so that ids queued by hooks land in the other vector and not in the one being
    // walked.
    destroyBatch_.swap(destroyQueue_);
    auto roots = objectLists_.borrow();
    for (ObjectId id : destroyBatch_) {
      // An id may outlive its object, for instance when an earlier batch took it along with its
      // parent; such ids are skipped.
      if (auto* object = static_cast<GameObject*>(Object::resolve(id))) roots->push_back(object);
    }
    destroyNow(*roots);
  }
}

// Linear in the number of objects: hierarchy lists are cleaned once per parent, not per object.
void Engine::destroyNow(const std::vector<GameObject*>& roots) {
  auto loan = objectLists_.borrow();
  auto& doomed = *loan;
  auto stack = objectLists_.borrow();
  auto collect = [&](GameObject& o) {
    if (o.doomed_) return false;  // already taken with an ancestor or an earlier root
    o.doomed_ = true;
    doomed.push_back(&o);
    return true;
  };
  for (GameObject* root : roots) {
    if (root->doomed_) continue;
    if (root->activeInHierarchy_) deactivate(*root);
    // Limits the hooks to what this root added. If an earlier root took three objects and this one
    // takes two, first is 3 and the loop visits 4, then 3.
    const std::size_t first = doomed.size();
    walkTree(*root, *stack, collect);
    for (std::size_t i = doomed.size(); i-- > first;) {  // children before parents
      forEachComponent(*doomed[i], [&](Component& component) {
        if (component.firstRoutine_ != 0) scheduler_.stopAllOwnedBy(component);
        if (component.awoken_ && !component.destroyed_) {
          component.destroyed_ = true;
          component.onDestroy();
        }
        return true;
      });
    }
  }
  auto parentsLoan = objectLists_.borrow();
  auto& parents = *parentsLoan;
  for (GameObject* object : doomed) {
    // Just the top of each removed tree can have a surviving parent; the sort and unique below
    // make many removed siblings cost one pass over their parent's list.
    if (Transform* parent = object->transform_->parent_; parent && !parent->gameObject().doomed_) {
      parents.push_back(&parent->gameObject());
    }
  }
  std::sort(parents.begin(), parents.end());
  parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
  for (GameObject* parent : parents) {
    std::erase_if(parent->transform_->children_, [](Transform* t) { return t->gameObject().doomed_; });
  }
  auto gone = [](GameObject* o) { return o->doomed_; };
  std::erase_if(activeScene_->roots_, gone);
  std::erase_if(survivors_.roots_, gone);
  // Freed last, because the list cleaning above reads doomed_ through the pointers it removes.
  for (GameObject* object : doomed) {
    removeFromWorld(*object);
  }
}

}  // namespace esc
