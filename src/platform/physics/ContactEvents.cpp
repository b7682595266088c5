/*
 * Runs the enter and exit scene events of triggers and collisions through one shared filter on the
 * other collider. The hooks hand their event to tell, which tries the collider's own object first
 * and then the body it moves with.
 */
#include "platform/physics/ContactEvents.h"

#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Declaration.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace esc {

void TriggerEvents::declare(Declaration<TriggerEvents>& d) { declareContactEventFields(d); }

void CollisionEvents::declare(Declaration<CollisionEvents>& d) { declareContactEventFields(d); }

// A misspelt type would silently filter out everything: say so once, when the component wakes.
void ContactEvents::awake() {
  if (!component.empty() && !TypeRegistry::global().find(component)) {
    log().error(std::string(type().name) + " on \"" + gameObject().path() + "\": no component type \"" + component +
                "\"; it runs no event");
  }
}

bool ContactEvents::matches(const GameObject& object) const {
  if (!tag.empty() && object.tag() != tag) return false;
  if (component.empty()) return true;
  const TypeInfo* type = TypeRegistry::global().find(component);
  // An unregistered type name matches nothing, whatever the tag.
  return type && object.getComponent(*type);
}

void ContactEvents::tell(const Collider& other, const SceneEvent& event) {
  if (!enabled() || event.empty()) return;
  const GameObject& object = other.gameObject();
  bool match = matches(object);
  // Climbs only if the collider's own object failed, and stops at the nearest Rigidbody even when
  // that fails too, so objects further up cannot match.
  for (const Transform* t = &object.transform(); !match && t; t = t->parent()) {
    if (t->gameObject().getComponent<Rigidbody>()) {
      match = matches(t->gameObject());
      break;
    }
  }
  if (match) event.invoke(engine());
}

}  // namespace esc
