/*
 * Copies an enemy's current health onto a slider whenever UpdateHealthUi is called; nothing here
 * polls for changes, so the caller must invoke it after the health changes.
 */
#include "game/MyEnemyHealthUi.h"

#include "platform/kit/MeleeAI.h"
#include "platform/reflect/Declaration.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Slider.h"

namespace esc {

void MyEnemyHealthUi::declare(Declaration<MyEnemyHealthUi>& d) {
  d.field("maxHealth", &MyEnemyHealthUi::maxHealth)
      .field("mainSlider", &MyEnemyHealthUi::mainSlider)
      .field("aiMelee", &MyEnemyHealthUi::aiMelee)
      .op("UpdateHealthUi", &MyEnemyHealthUi::UpdateHealthUi);
}

void MyEnemyHealthUi::start() {
  // A slider set in the scene wins; otherwise the one on this object is used, if there is one.
  if (!mainSlider) mainSlider = gameObject().getComponent<Slider>();
  if (Slider* slider = mainSlider.get()) slider->setMaxValue(static_cast<float>(maxHealth));
}

void MyEnemyHealthUi::UpdateHealthUi() {
  Slider* slider = mainSlider.get();
  MeleeAI* enemy = aiMelee.get();
  if (slider && enemy) slider->setValue(enemy->currentHealth);
}

}  // namespace esc
