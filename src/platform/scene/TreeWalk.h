#pragma once

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

#include <type_traits>
#include <vector>

namespace esc {

// Visits `root` and everything under it, parents before children and siblings in order, with a
// stack of its own instead of recursion: a hierarchy grown at run time may be deeper than the
// thread's stack. `visit(object)` returns false to skip what is under that object. The tree must
// not change while it is walked.
// `pending` is the walk's stack, lent by the caller so that a walk allocates nothing once warm.
template <class Object, class Visit>
  requires std::is_same_v<std::remove_const_t<Object>, GameObject>
void walkTree(Object& root, std::vector<Object*>& pending, Visit visit) {
  pending.clear();
  pending.push_back(&root);
  while (!pending.empty()) {
    Object* object = pending.back();
    pending.pop_back();
    if (!visit(*object)) continue;
    const auto& children = object->transform().children();
    for (auto child = children.rbegin(); child != children.rend(); ++child) pending.push_back(&(*child)->gameObject());
  }
}

template <class Object, class Visit>
  requires std::is_same_v<std::remove_const_t<Object>, GameObject>
void walkTree(Object& root, Visit visit) {
  std::vector<Object*> pending;
  walkTree(root, pending, visit);
}

}  // namespace esc
