/*
 * Drives the animator on the same object by state or trigger name. awake looks it up and disables
 * it; Play and SetTrigger enable it and pass the name on, and both return quietly if there is no
 * animator.
 */
#include "hud/AnimationController.h"

#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/reflect/Declaration.h"
#include "platform/scene/GameObject.h"

namespace esc {

void AnimationController::declare(Declaration<AnimationController>& d) {
  d.field("animCont", &AnimationController::animCont)
      .op("Play", &AnimationController::Play)
      .op("SetTrigger", &AnimationController::SetTrigger)
      .op("StopAnimator", &AnimationController::StopAnimator);
}

void AnimationController::awake() {
  animCont = gameObject().getComponent<Animator>();
  if (Animator* animator = animCont.get()) animator->setEnabled(false);
}

void AnimationController::Play(std::string name) {
  Animator* animator = animCont.get();
  if (!animator) return;
  // awake left the animator disabled, so it has to be enabled before the state is requested.
  animator->setEnabled(true);
  animator->Play(std::move(name));
}

void AnimationController::SetTrigger(std::string name) {
  Animator* animator = animCont.get();
  if (!animator) return;
  log().info("sasa");
  animator->setEnabled(true);
  animator->SetTrigger(std::move(name));
}

void AnimationController::StopAnimator() {}

}  // namespace esc
