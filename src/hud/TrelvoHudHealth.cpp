/*
 * Implements the facade's health bar and heal/damage effect operations and declares them for calls
 * by name. Bar operations go to healthBarManager and effects to screenEffectPanel, both of which
 * awake() turns off. Creating a bar or showing an effect activates the panel concerned; changing,
 * hiding or removing does not. The shorter effect overloads fill in a delay and a display time and
 * end in the (float, float) one, which does the forwarding.
 */
#include "hud/HealthBarManager.h"
#include "hud/HeathData.h"
#include "hud/PanelForwarding.h"
#include "hud/ScreenEffectPanelManager.h"
#include "hud/TrelvoHudManager.h"
#include "platform/reflect/Declaration.h"
#include "platform/scene/GameObject.h"

namespace esc {

namespace {

using enum Activation;

// Used when an effect is shown with loop false. The (float, float) overload has its own default,
// so ShowHealEffect(false) lasts 1 s but ShowHealEffect(0.0f) lasts 0.2 s.
constexpr float timedHealSeconds = 1;
constexpr float timedDamageSeconds = 0.2f;
constexpr float loopingDisplayTime = -1;  // below 0: the effect stays until hidden

}  // namespace

void TrelvoHudManager::declareHealthOperations(Declaration<TrelvoHudManager>& d) {
  using H = TrelvoHudManager;
  // Default arguments are not part of a member pointer's type, so they are passed again here from
  // hudDefault. The (float, bool) overloads have none in the header and so get none here.
  d.op("CreateHealthBar", static_cast<void (H::*)(HeathData)>(&H::CreateHealthBar))
      .op("AddHealth", static_cast<void (H::*)(float)>(&H::AddHealth))
      .op("SetHealth", static_cast<void (H::*)(float)>(&H::SetHealth))
      .op("SetMaxHealth", static_cast<void (H::*)(float)>(&H::SetMaxHealth))
      .op("SetExtraMaxHealth", static_cast<void (H::*)(float)>(&H::SetExtraMaxHealth))
      .op("AddExtraHealth", static_cast<void (H::*)(float)>(&H::AddExtraHealth))
      .op("SetExtraHealth", static_cast<void (H::*)(float)>(&H::SetExtraHealth))
      .op("SetHealthbarColor", static_cast<void (H::*)(Color)>(&H::SetHealthbarColor))
      .op("SetHealthbarColor", static_cast<void (H::*)(Color, Color)>(&H::SetHealthbarColor))
      .op("SetExtraHealthbarColor", static_cast<void (H::*)(Color)>(&H::SetExtraHealthbarColor))
      .op("HideHealthBar", static_cast<void (H::*)()>(&H::HideHealthBar))
      .op("RemoveHealthBar", static_cast<void (H::*)()>(&H::RemoveHealthBar))
      .op("ShowHealEffect", static_cast<void (H::*)(bool)>(&H::ShowHealEffect), hudDefault::loop)
      .op("ShowHealEffect", static_cast<void (H::*)(float, bool)>(&H::ShowHealEffect))
      .op("ShowHealEffect", static_cast<void (H::*)(float, float)>(&H::ShowHealEffect), hudDefault::effectDisplaySeconds)
      .op("ShowDamageEffect", static_cast<void (H::*)(bool)>(&H::ShowDamageEffect), hudDefault::loop)
      .op("ShowDamageEffect", static_cast<void (H::*)(float, bool)>(&H::ShowDamageEffect))
      .op("ShowDamageEffect", static_cast<void (H::*)(float, float)>(&H::ShowDamageEffect), hudDefault::effectDisplaySeconds)
      .op("HideDamageHealEffect", static_cast<void (H::*)()>(&H::HideDamageHealEffect));
}

// Call this before the other bar operations, since none of them activates the panel.
void TrelvoHudManager::CreateHealthBar(HeathData heathData) {
  forwardTo<always>(healthBarManager, &HealthBarManager::Set, heathData);
}

// The amount goes on unchanged; nothing is clamped at this level.
void TrelvoHudManager::AddHealth(float add) { forwardTo<never>(healthBarManager, &HealthBarManager::AddHealth, add); }

void TrelvoHudManager::SetHealth(float newHeatlh) {
  forwardTo<never>(healthBarManager, &HealthBarManager::SetHealth, newHeatlh);
}

void TrelvoHudManager::SetMaxHealth(float newMaxHealth) {
  forwardTo<never>(healthBarManager, &HealthBarManager::SetMaxHeatlh, newMaxHealth);
}

void TrelvoHudManager::SetExtraMaxHealth(float newExtraMaxHealth) {
  forwardTo<never>(healthBarManager, &HealthBarManager::SetExtraMaxHeatlh, newExtraMaxHealth);
}

void TrelvoHudManager::AddExtraHealth(float add) {
  forwardTo<never>(healthBarManager, &HealthBarManager::AddExtraHealth, add);
}

void TrelvoHudManager::SetExtraHealth(float newExtraHeatlh) {
  forwardTo<never>(healthBarManager, &HealthBarManager::SetExtraHealth, newExtraHeatlh);
}

// Colouring one bar puts the other back to its standard colour.
void TrelvoHudManager::SetHealthbarColor(Color newColor) { SetHealthbarColor(newColor, Color::blue()); }

void TrelvoHudManager::SetHealthbarColor(Color upperBarColor, Color lowerBarColor) {
  forwardTo<never>(healthBarManager, &HealthBarManager::SetColor, upperBarColor, lowerBarColor);
}

// After SetHealthbarColor(red), a call with yellow leaves the upper bar green and the lower one
// yellow. Use the two-colour overload to keep both.
void TrelvoHudManager::SetExtraHealthbarColor(Color newColor) { SetHealthbarColor(Color::green(), newColor); }

void TrelvoHudManager::HideHealthBar() { forwardTo<never>(healthBarManager, &HealthBarManager::Hide); }

void TrelvoHudManager::RemoveHealthBar() { forwardTo<never>(healthBarManager, &HealthBarManager::Remove); }

void TrelvoHudManager::ShowHealEffect(bool loop) { ShowHealEffect(0.0f, loop); }

// Both choices are floats, so the call resolves to the (float, float) overload and not back to
// this one. A delay of 0.5 with loop true passes on 0.5 and -1; with loop false, 0.5 and 1.
void TrelvoHudManager::ShowHealEffect(float startingDelay, bool loop) {
  ShowHealEffect(startingDelay, loop ? loopingDisplayTime : timedHealSeconds);
}

// The panel is activated at the call, not once startingDelay has passed. A caller may also pass a
// negative displayTime directly to keep the effect up.
void TrelvoHudManager::ShowHealEffect(float startingDelay, float displayTime) {
  forwardTo<always>(screenEffectPanel, &ScreenEffectPanelManager::ShowHealEffect, startingDelay, displayTime);
}

void TrelvoHudManager::ShowDamageEffect(bool loop) { ShowDamageEffect(0.0f, loop); }

// Follows the same path as the heal effect but with the shorter time: loop false gives 0.2 s.
void TrelvoHudManager::ShowDamageEffect(float startingDelay, bool loop) {
  ShowDamageEffect(startingDelay, loop ? loopingDisplayTime : timedDamageSeconds);
}

void TrelvoHudManager::ShowDamageEffect(float startingDelay, float displayTime) {
  forwardTo<always>(screenEffectPanel, &ScreenEffectPanelManager::ShowDamageEffect, startingDelay, displayTime);
}

// One call serves both effects, as they share the panel.
void TrelvoHudManager::HideDamageHealEffect() {
  forwardTo<never>(screenEffectPanel, &ScreenEffectPanelManager::HideEffect);
}

}  // namespace esc
