/*
 * Arms a move when a target is set and makes it in the next update, copying position and rotation
 * but not scale.
 */
#include "platform/kit/Teleporter.h"

#include "platform/reflect/Declaration.h"
#include "platform/scene/Transform.h"

namespace esc {

void Teleporter::declare(Declaration<Teleporter>& d) {
  // Writes go through setTarget, so setting the same target again arms another move.
  d.property("target", [](const Teleporter& t) { return t.target; },
             [](Teleporter& t, Ref<Transform> point) { t.setTarget(point.get()); });
}

void Teleporter::setTarget(Transform* point) {
  target = point;
  pending_ = point != nullptr;
}

void Teleporter::update() {
  if (!pending_) return;
  pending_ = false;
  if (Transform* point = target.get()) {
    transform().setPosition(point->position());
    transform().setRotation(point->rotation());
  }
}

}  // namespace esc
