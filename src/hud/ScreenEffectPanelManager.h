#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace esc {

template <class T>
class Declaration;
class AnimationController;

// The full-screen damage and heal effect: shown after a delay, then back to "Idle" after its
// display time, or kept until hidden when that time is below 0.
class ScreenEffectPanelManager : public Component {
public:
  static constexpr std::string_view typeName = "ScreenEffectPanelManager";
  static void declare(Declaration<ScreenEffectPanelManager>& d);

  void ShowDamageEffect(float startingDelay, float displayTime = 0.2f);
  void ShowHealEffect(float startingDelay, float displayTime = 0.2f);
  void HideEffect();

  void awake() override;

  Ref<AnimationController> animCont;
  RoutineHandle effectRoutine;  // the last effect started

private:
  void startEffect(const char* look, float startingDelay, float displayTime);
  Routine ShowingEffect(const char* look, float startingDelay, float displayTime, int effect);
  void play(const char* state);

  int effectsStarted_ = 0;
  int effectShown_ = 0;  // the effect whose look is on screen; 0 for none
};

}  // namespace esc
