/*
 * Supplies what the buttons share: start fetches the animator, and playPress, meant to be called
 * from OnButtonPress, does nothing without one.
 */
#include "hud/ExampleButtonInterface.h"

#include "platform/anim/Animator.h"
#include "platform/reflect/Declaration.h"
#include "platform/scene/GameObject.h"

namespace esc {

void ExampleButtonInterface::declare(Declaration<ExampleButtonInterface>& d) { declareButtonParts(d); }

void ExampleButtonInterface::start() { anim = gameObject().getComponent<Animator>(); }

void ExampleButtonInterface::playPress() {
  if (Animator* animator = anim.get()) animator->Play("Press");
}

}  // namespace esc
