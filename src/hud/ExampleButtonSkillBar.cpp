/*
 * Adds a fixed step to a running total on each press and sends the HUD the total, not the step.
 */
#include "hud/ExampleButtonSkillBar.h"

#include "hud/TrelvoHudManager.h"
#include "platform/reflect/Declaration.h"

namespace esc {

void ExampleButtonSkillBar::declare(Declaration<ExampleButtonSkillBar>& d) {
  declareButtonParts(d);
  d.field("valIncrease", &ExampleButtonSkillBar::valIncrease).field("value", &ExampleButtonSkillBar::value);
}

void ExampleButtonSkillBar::OnButtonPress() {
  // With the default step the presses send 5, 10, 15; the total grows even without a HUD.
  value += valIncrease;
  if (TrelvoHudManager* hud = TrelvoHudManager::instance()) hud->ShowSkillProgress("Progress", value);
  playPress();
}

}  // namespace esc
