/*
 * Turns a press into one of four crosshair effects on the HUD, chosen by a number. The button's
 * own press animation comes first, so it plays even when there is no HUD or the number is unknown.
 */
#include "hud/ExampleButtonCrosshair.h"

#include "hud/TrelvoHudManager.h"
#include "platform/reflect/Declaration.h"

namespace esc {

void ExampleButtonCrosshair::declare(Declaration<ExampleButtonCrosshair>& d) {
  declareButtonParts(d);
  d.field("Effect", &ExampleButtonCrosshair::Effect);
}

void ExampleButtonCrosshair::OnButtonPress() {
  playPress();
  TrelvoHudManager* hud = TrelvoHudManager::instance();
  if (!hud) return;
  switch (Effect) {
    case 0:
      hud->IdleEffectCrossHair();
      break;
    case 1:
      hud->HighlightEffectCrossHair();
      break;
    case 2:
      hud->ShootEffectCrossHair();
      break;
    case 3:
      hud->HitEfectCrossHair();
      break;
    default:
      break;
  }
}

}  // namespace esc
