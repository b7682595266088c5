/*
 * Forwards a component's calls to its object and, through that, to the engine and its scheduler,
 * so gameObject_ must be set before they are used.
 */
#include "platform/scene/Component.h"

#include "platform/reflect/TypeInfo.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace esc {

Transform& Component::transform() const { return gameObject_->transform(); }

Engine& Component::engine() const { return gameObject_->engine(); }

Log& Component::log() const { return engine().log(); }

const Time& Component::time() const { return engine().time(); }

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // Set before the engine is told, so that isActiveAndEnabled already gives the new answer during
  // that call.
  enabled_ = enabled;
  engine().componentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

RoutineHandle Component::startRoutine(Routine routine) { return engine().startRoutine(*this, std::move(routine)); }

void Component::stopRoutine(RoutineHandle& handle) {
  engine().scheduler().stop(handle);
  // Clears the caller's own handle, so stopping through it again names no routine.
  handle = {};
}

void Component::stopAllRoutines() { engine().scheduler().stopAllOwnedBy(*this); }

void Component::invoke(std::string_view operation, float delay) { engine().invoke(*this, operation, delay); }

}  // namespace esc
