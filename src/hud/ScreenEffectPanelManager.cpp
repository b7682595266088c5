#include "hud/ScreenEffectPanelManager.h"

#include "hud/AnimationController.h"
#include "platform/reflect/Declaration.h"
#include "platform/scene/GameObject.h"

namespace esc {

void ScreenEffectPanelManager::declare(Declaration<ScreenEffectPanelManager>& d) {
  using S = ScreenEffectPanelManager;
  d.field("animCont", &S::animCont)
      .op("ShowDamageEffect", &S::ShowDamageEffect, 0.2f)
      .op("ShowHealEffect", &S::ShowHealEffect, 0.2f)
      .op("HideEffect", &S::HideEffect);
}

void ScreenEffectPanelManager::awake() { animCont = gameObject().getComponent<AnimationController>(); }

void ScreenEffectPanelManager::ShowDamageEffect(float startingDelay, float displayTime) {
  startEffect("Damage", startingDelay, displayTime);
}

void ScreenEffectPanelManager::ShowHealEffect(float startingDelay, float displayTime) {
  startEffect("Heal", startingDelay, displayTime);
}

// Ends every effect still running, also those still waiting to show; they are the panel's only
// routines.
void ScreenEffectPanelManager::HideEffect() {
  stopAllRoutines();
  effectRoutine = {};
  effectShown_ = 0;
  play("Idle");
}

// An effect already running is not stopped: a short one may end before a later one shows.
void ScreenEffectPanelManager::startEffect(const char* look, float startingDelay, float displayTime) {
  if (!gameObject().activeInHierarchy()) return;
  effectRoutine = startRoutine(ShowingEffect(look, startingDelay, displayTime, ++effectsStarted_));
}

// A timed effect returns to "Idle" only while its own look is on screen, so that it never
// cuts short an effect that showed after it.
Routine ScreenEffectPanelManager::ShowingEffect(const char* look, float startingDelay, float displayTime, int effect) {
  co_await Wait::seconds(startingDelay);
  play(look);
  effectShown_ = effect;
  if (displayTime < 0) co_return;
  co_await Wait::seconds(displayTime);
  if (effectShown_ != effect) co_return;
  play("Idle");
  effectShown_ = 0;
}

void ScreenEffectPanelManager::play(const char* state) {
  if (AnimationController* controller = animCont.get()) controller->Play(state);
}

}  // namespace esc
