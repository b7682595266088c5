/*
 * Forwards its configured row number and state to the HUD on a press, then plays the press
 * animation, which does not depend on a HUD being there.
 */
#include "hud/ExampleButtonMission.h"

#include "hud/TrelvoHudManager.h"
#include "platform/reflect/Declaration.h"

namespace esc {

void ExampleButtonMission::declare(Declaration<ExampleButtonMission>& d) {
  declareButtonParts(d);
  d.field("TaskNo", &ExampleButtonMission::TaskNo).field("taskType", &ExampleButtonMission::taskType);
}

void ExampleButtonMission::OnButtonPress() {
  if (TrelvoHudManager* hud = TrelvoHudManager::instance()) hud->ChangeTaskStatus(taskType, TaskNo);
  playPress();
}

}  // namespace esc
