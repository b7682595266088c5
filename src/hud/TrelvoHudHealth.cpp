#include "hud/HealthBarManager.h"
#include "hud/HeathData.h"
#include "hud/ScreenEffectPanelManager.h"
#include "hud/TrelvoHudManager.h"
#include "platform/reflect/Declaration.h"
#include "platform/scene/GameObject.h"

namespace esc {

namespace {

constexpr float effectDisplaySeconds = 0.2f;
constexpr float timedHealSeconds = 1;
constexpr float timedDamageSeconds = 0.2f;
constexpr float loopingDisplayTime = -1;  // below 0: the effect stays until hidden

}  // namespace

void TrelvoHudManager::declareHealthOperations(Declaration<TrelvoHudManager>& d) {
  using H = TrelvoHudManager;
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
      .op("ShowHealEffect", static_cast<void (H::*)(bool)>(&H::ShowHealEffect), false)
      .op("ShowHealEffect", static_cast<void (H::*)(float, bool)>(&H::ShowHealEffect))
      .op("ShowHealEffect", static_cast<void (H::*)(float, float)>(&H::ShowHealEffect), effectDisplaySeconds)
      .op("ShowDamageEffect", static_cast<void (H::*)(bool)>(&H::ShowDamageEffect), false)
      .op("ShowDamageEffect", static_cast<void (H::*)(float, bool)>(&H::ShowDamageEffect))
      .op("ShowDamageEffect", static_cast<void (H::*)(float, float)>(&H::ShowDamageEffect), effectDisplaySeconds)
      .op("HideDamageHealEffect", static_cast<void (H::*)()>(&H::HideDamageHealEffect));
}

void TrelvoHudManager::CreateHealthBar(HeathData heathData) {
  HealthBarManager* bar = healthBarManager.get();
  if (!bar) return;
  bar->gameObject().setActive(true);
  bar->Set(heathData);
}

void TrelvoHudManager::AddHealth(float add) {
  if (HealthBarManager* bar = healthBarManager.get()) bar->AddHealth(add);
}

void TrelvoHudManager::SetHealth(float newHeatlh) {
  if (HealthBarManager* bar = healthBarManager.get()) bar->SetHealth(newHeatlh);
}

void TrelvoHudManager::SetMaxHealth(float newMaxHealth) {
  if (HealthBarManager* bar = healthBarManager.get()) bar->SetMaxHeatlh(newMaxHealth);
}

void TrelvoHudManager::SetExtraMaxHealth(float newExtraMaxHealth) {
  if (HealthBarManager* bar = healthBarManager.get()) bar->SetExtraMaxHeatlh(newExtraMaxHealth);
}

void TrelvoHudManager::AddExtraHealth(float add) {
  if (HealthBarManager* bar = healthBarManager.get()) bar->AddExtraHealth(add);
}

void TrelvoHudManager::SetExtraHealth(float newExtraHeatlh) {
  if (HealthBarManager* bar = healthBarManager.get()) bar->SetExtraHealth(newExtraHeatlh);
}

// Colouring one bar puts the other back to its standard colour.
void TrelvoHudManager::SetHealthbarColor(Color newColor) { SetHealthbarColor(newColor, Color::blue()); }

void TrelvoHudManager::SetHealthbarColor(Color upperBarColor, Color lowerBarColor) {
  if (HealthBarManager* bar = healthBarManager.get()) bar->SetColor(upperBarColor, lowerBarColor);
}

void TrelvoHudManager::SetExtraHealthbarColor(Color newColor) { SetHealthbarColor(Color::green(), newColor); }

void TrelvoHudManager::HideHealthBar() {
  if (HealthBarManager* bar = healthBarManager.get()) bar->Hide();
}

void TrelvoHudManager::RemoveHealthBar() {
  if (HealthBarManager* bar = healthBarManager.get()) bar->Remove();
}

void TrelvoHudManager::ShowHealEffect(bool loop) { ShowHealEffect(0.0f, loop); }

void TrelvoHudManager::ShowHealEffect(float startingDelay, bool loop) {
  ShowHealEffect(startingDelay, loop ? loopingDisplayTime : timedHealSeconds);
}

void TrelvoHudManager::ShowHealEffect(float startingDelay, float displayTime) {
  ScreenEffectPanelManager* panel = screenEffectPanel.get();
  if (!panel) return;
  panel->gameObject().setActive(true);
  panel->ShowHealEffect(startingDelay, displayTime);
}

void TrelvoHudManager::ShowDamageEffect(bool loop) { ShowDamageEffect(0.0f, loop); }

void TrelvoHudManager::ShowDamageEffect(float startingDelay, bool loop) {
  ShowDamageEffect(startingDelay, loop ? loopingDisplayTime : timedDamageSeconds);
}

void TrelvoHudManager::ShowDamageEffect(float startingDelay, float displayTime) {
  ScreenEffectPanelManager* panel = screenEffectPanel.get();
  if (!panel) return;
  panel->gameObject().setActive(true);
  panel->ShowDamageEffect(startingDelay, displayTime);
}

void TrelvoHudManager::HideDamageHealEffect() {
  if (ScreenEffectPanelManager* panel = screenEffectPanel.get()) panel->HideEffect();
}

}  // namespace esc
