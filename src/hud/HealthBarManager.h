#pragma once

#include "hud/HeathData.h"
#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace esc {

template <class T>
class Declaration;
class AnimationController;
class PlayerController;
class Slider;
class TextLabel;

// The health bar: a main bar with the health number and an optional extra-health bar below
// it. Changes glide to their new value; Set puts values in place at once.
class HealthBarManager : public Component {
public:
  static constexpr std::string_view typeName = "HealthBarManager";
  static void declare(Declaration<HealthBarManager>& d);

  void Set(HeathData _heathData);
  void SetHealth(float health);
  void AddHealth(float add);
  void SetMaxHeatlh(float newMaxHealth);
  void SetExtraHealth(float extraHealth);
  void AddExtraHealth(float Add);
  void SetExtraMaxHeatlh(float newMaxHealth);
  void SetColor(Color upperBarColor, Color lowerBarColor);
  void Hide();
  void Remove();
  // Bound to a scene event: shows the player character's current health.
  void ReceivedDamageUi();

  void awake() override;

  Ref<PlayerController> mainPlayer;
  Ref<Slider> healthBar;
  Ref<Slider> extraHealthBar;  // its object is shown only while there is an extra bar
  Ref<TextLabel> healthText;
  HeathData healthData;
  Ref<AnimationController> AnimCont;
  RoutineHandle hideRoutine;
  static constexpr float ValueSetSpeed = 10;  // per second, times the remaining difference
  RoutineHandle settingValRoutine;
  RoutineHandle settingValExtraRoutine;

private:
  Routine Approaching(Ref<Slider> bar, float HeathData::*stored, float target);
  Routine Hiding();
  void showHealthText(float health);
  void play(const char* state);
};

}  // namespace esc
