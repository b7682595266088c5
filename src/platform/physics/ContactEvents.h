#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/SceneEvent.h"

#include <string>

namespace esc {

template <class T>
class Declaration;

// The scene events that TriggerEvents and CollisionEvents run, with the filter on the other
// collider they share: `tag` and `component` (a type name), each empty for any. The other side
// matches when its collider's object, or the object of the Rigidbody it moves with, has the
// tag and the component. A disabled component runs nothing.
class ContactEvents : public Component {
public:
  void awake() override;

  SceneEvent onEnter;
  SceneEvent onExit;
  std::string tag;
  std::string component;

protected:
  ContactEvents() = default;

  void tell(const Collider& other, const SceneEvent& event);

private:
  bool matches(const GameObject& object) const;
};

// Each kind declares the shared fields through this.
template <class T>
void declareContactEventFields(Declaration<T>& d) {
  d.field("onEnter", &ContactEvents::onEnter)
      .field("onExit", &ContactEvents::onExit)
      .field("tag", &ContactEvents::tag)
      .field("component", &ContactEvents::component);
}

// Scene events when another collider enters or leaves a trigger collider on this object.
class TriggerEvents : public ContactEvents {
public:
  static constexpr std::string_view typeName = "TriggerEvents";
  static void declare(Declaration<TriggerEvents>& d);

  void onTriggerEnter(Collider& other) override { tell(other, onEnter); }
  void onTriggerExit(Collider& other) override { tell(other, onExit); }
};

// Scene events when a solid collider on this object starts or stops touching another one.
class CollisionEvents : public ContactEvents {
public:
  static constexpr std::string_view typeName = "CollisionEvents";
  static void declare(Declaration<CollisionEvents>& d);

  void onCollisionEnter(Collider& other) override { tell(other, onEnter); }
  void onCollisionExit(Collider& other) override { tell(other, onExit); }
};

}  // namespace esc
