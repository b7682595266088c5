#include "hud/HealthBarManager.h"

#include "hud/AnimationController.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/kit/PlayerController.h"
#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"

#include <algorithm>
#include <cmath>

namespace esc {

namespace {

constexpr double hideAnimationSeconds = 1.0;

// A geometric approach never lands on its target: in floating point it can stall one step
// short and run on each frame with no visible change. It ends once the gap is within a
// ten-thousandth of the target (of one health point for targets below 1), far below what a
// bar can show.
constexpr float approachTolerance = 1e-4f;

bool closeEnough(float value, float target) {
  return std::abs(target - value) <= approachTolerance * std::max(1.0f, std::abs(target));
}

// Written as max(min(...)) so that a maximum below 0, which SetMaxHeatlh lets through, gives
// 0 instead of undefined behaviour.
float clampHealth(float value, float maxHealth) { return std::max(0.0f, std::min(value, maxHealth)); }

}  // namespace

void HealthBarManager::declare(Declaration<HealthBarManager>& d) {
  using H = HealthBarManager;
  d.field("mainPlayer", &H::mainPlayer)
      .field("healthBar", &H::healthBar)
      .field("extraHealthBar", &H::extraHealthBar)
      .field("healthText", &H::healthText)
      .field("healthData", &H::healthData)
      .field("AnimCont", &H::AnimCont)
      .readOnly("ValueSetSpeed", [](const H&) { return ValueSetSpeed; })
      .op("Set", &H::Set)
      .op("SetHealth", &H::SetHealth)
      .op("AddHealth", &H::AddHealth)
      .op("SetMaxHeatlh", &H::SetMaxHeatlh)
      .op("SetExtraHealth", &H::SetExtraHealth)
      .op("AddExtraHealth", &H::AddExtraHealth)
      .op("SetExtraMaxHeatlh", &H::SetExtraMaxHeatlh)
      .op("SetColor", &H::SetColor)
      .op("Hide", &H::Hide)
      .op("Remove", &H::Remove)
      .op("ReceivedDamageUi", &H::ReceivedDamageUi);
}

void HealthBarManager::awake() { AnimCont = gameObject().getComponent<AnimationController>(); }

void HealthBarManager::Set(HeathData _heathData) {
  if (!(_heathData.maxHealth > 0)) {
    log().error("Please use max health greater then 0!");
    return;
  }
  // A glide still running would pull its bar away from the values put in place here.
  stopRoutine(settingValRoutine);
  stopRoutine(settingValExtraRoutine);

  if (Slider* bar = healthBar.get()) {
    bar->setMaxValue(_heathData.maxHealth);
    bar->setValue(_heathData.health);
  }
  if (Slider* extra = extraHealthBar.get()) {
    const bool hasExtraBar = _heathData.maxExtraHealth != 0;
    extra->gameObject().setActive(hasExtraBar);
    if (hasExtraBar) {
      extra->setMaxValue(_heathData.maxExtraHealth);
      extra->setValue(_heathData.extraHealth);
    }
  }
  showHealthText(_heathData.health);
  healthData = _heathData;
  stopRoutine(hideRoutine);
  play("Show");
}

void HealthBarManager::SetHealth(float health) {
  const float target = clampHealth(health, healthData.maxHealth);
  showHealthText(target);
  stopRoutine(settingValRoutine);
  if (gameObject().activeInHierarchy()) {
    settingValRoutine = startRoutine(Approaching(healthBar, &HeathData::health, target));
  }
}

void HealthBarManager::AddHealth(float add) { SetHealth(healthData.health + add); }

void HealthBarManager::SetMaxHeatlh(float newMaxHealth) {
  if (Slider* bar = healthBar.get()) bar->setMaxValue(newMaxHealth);
  healthData.maxHealth = newMaxHealth;
}

// The extra target is clamped to the main bar's maximum, not the extra bar's own; the extra
// slider still keeps its value within its own maximum.
void HealthBarManager::SetExtraHealth(float extraHealth) {
  Slider* extra = extraHealthBar.get();
  if (healthData.maxExtraHealth == 0) {
    if (extra) extra->gameObject().setActive(false);
    return;
  }
  if (extra) extra->gameObject().setActive(true);
  stopRoutine(settingValExtraRoutine);
  // Nothing glides on a hidden panel; the extra values stay as they were.
  if (gameObject().activeInHierarchy()) {
    settingValExtraRoutine = startRoutine(
        Approaching(extraHealthBar, &HeathData::extraHealth, clampHealth(extraHealth, healthData.maxHealth)));
  }
}

void HealthBarManager::AddExtraHealth(float Add) { SetExtraHealth(healthData.extraHealth + Add); }

void HealthBarManager::SetExtraMaxHeatlh(float newMaxHealth) {
  if (Slider* extra = extraHealthBar.get()) extra->setMaxValue(newMaxHealth);
  healthData.maxExtraHealth = newMaxHealth;
}

void HealthBarManager::SetColor(Color upperBarColor, Color lowerBarColor) {
  if (Slider* bar = healthBar.get()) {
    if (Image* fill = bar->fillImage.get()) fill->color = upperBarColor;
  }
  if (Slider* extra = extraHealthBar.get()) {
    if (Image* fill = extra->fillImage.get()) fill->color = lowerBarColor;
  }
}

// A bar that is off has nothing to hide. A hide already pending goes on, and stays the one
// that Set cancels.
void HealthBarManager::Hide() {
  if (!gameObject().activeInHierarchy()) return;
  if (engine().scheduler().isRunning(hideRoutine)) return;
  hideRoutine = startRoutine(Hiding());
}

void HealthBarManager::Remove() {
  healthData = HeathData(0, 0, 0, 0);
  Hide();
}

void HealthBarManager::ReceivedDamageUi() {
  if (PlayerController* player = mainPlayer.get()) SetHealth(player->currentHealth);
}

// Starts from the stored value, the previous target, not from what the bar shows. Each frame
// covers 10 times the frame time of the remaining gap; a step that would reach or pass the
// target lands on it, so a long frame never leaves the bar beyond it.
Routine HealthBarManager::Approaching(Ref<Slider> bar, float HeathData::*stored, float target) {
  float value = healthData.*stored;
  healthData.*stored = target;
  if (value == target) co_return;
  const bool rising = target > value;
  while (value != target) {
    co_await Wait::endOfFrame();
    const float step = std::abs(time().deltaTime() * (value - target) * ValueSetSpeed);
    value = rising ? value + step : value - step;
    if ((rising ? value >= target : value <= target) || closeEnough(value, target)) value = target;
    if (Slider* slider = bar.get()) slider->setValue(value);
  }
}

Routine HealthBarManager::Hiding() {
  co_await Wait::endOfFrame();
  play("Hide");
  co_await Wait::seconds(hideAnimationSeconds);
  gameObject().setActive(false);
}

void HealthBarManager::showHealthText(float health) {
  if (TextLabel* label = healthText.get()) label->setText(formatFloat(health));
}

void HealthBarManager::play(const char* state) {
  if (AnimationController* controller = AnimCont.get()) controller->Play(state);
}

}  // namespace esc
