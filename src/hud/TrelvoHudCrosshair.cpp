/*
 * Implements the crosshair operations of the HUD facade and declares them for calls by name. Each
 * one passes its arguments to the crosshair panel through forwardTo and keeps no state here. The
 * two creating overloads activate the panel, which awake() turns off; the others leave its active
 * state alone, so a colour or effect call does not itself bring the panel up.
 */
#include "hud/CrossHairManager.h"
#include "hud/CrosshairGraphics.h"
#include "hud/PanelForwarding.h"
#include "hud/TrelvoHudManager.h"
#include "platform/reflect/Declaration.h"

namespace esc {

namespace {

using enum Activation;

}  // namespace

void TrelvoHudManager::declareCrosshairOperations(Declaration<TrelvoHudManager>& d) {
  using H = TrelvoHudManager;
  // Two overloads share this name, so each cast picks one signature; without it the member pointer
  // would be ambiguous.
  d.op("CreateCrossHair", static_cast<void (H::*)(int)>(&H::CreateCrossHair))
      .op("CreateCrossHair", static_cast<void (H::*)(Ref<CrosshairGraphics>)>(&H::CreateCrossHair))
      .op("SetCrossHairColor", &H::SetCrossHairColor)
      .op("SetCrossHairHitColor", &H::SetCrossHairHitColor)
      .op("SetCrossHairColors", &H::SetCrossHairColors)
      .op("ShowCrossHair", &H::ShowCrossHair)
      .op("ShootEffectCrossHair", &H::ShootEffectCrossHair)
      .op("HighlightEffectCrossHair", &H::HighlightEffectCrossHair)
      .op("IdleEffectCrossHair", &H::IdleEffectCrossHair)
      .op("HitEfectCrossHair", &H::HitEfectCrossHair);
}

void TrelvoHudManager::CreateCrossHair(int CrossHairTypeFromAvaliable) {
  // Create is overloaded on the panel too, and a template cannot deduce which one a bare member
  // pointer means.
  forwardTo<always>(crossHairManager, static_cast<void (CrossHairManager::*)(int)>(&CrossHairManager::Create),
                    CrossHairTypeFromAvaliable);
}

void TrelvoHudManager::CreateCrossHair(Ref<CrosshairGraphics> crossHairTemplate) {
  forwardTo<always>(crossHairManager,
                    static_cast<void (CrossHairManager::*)(Ref<CrosshairGraphics>)>(&CrossHairManager::Create),
                    crossHairTemplate);
}

void TrelvoHudManager::SetCrossHairColor(Color newColor) {
  forwardTo<never>(crossHairManager, &CrossHairManager::SetColor, newColor);
}

void TrelvoHudManager::SetCrossHairHitColor(Color newColor) {
  forwardTo<never>(crossHairManager, &CrossHairManager::SetHitColor, newColor);
}

void TrelvoHudManager::SetCrossHairColors(Color newColor, Color newHitColor) {
  // One forwardTo call covers both setters, so the panel is checked once for the pair. The lambda
  // holds references to the parameters and must not outlive this call.
  forwardTo<never>(crossHairManager, [&](CrossHairManager& panel) {
    panel.SetColor(newColor);
    panel.SetHitColor(newHitColor);
  });
}

void TrelvoHudManager::ShowCrossHair() { forwardTo<never>(crossHairManager, &CrossHairManager::Show); }

void TrelvoHudManager::ShootEffectCrossHair() { forwardTo<never>(crossHairManager, &CrossHairManager::ShootEffect); }

void TrelvoHudManager::HighlightEffectCrossHair() {
  forwardTo<never>(crossHairManager, &CrossHairManager::HighlightEffect);
}

void TrelvoHudManager::IdleEffectCrossHair() { forwardTo<never>(crossHairManager, &CrossHairManager::Idle); }

void TrelvoHudManager::HitEfectCrossHair() { forwardTo<never>(crossHairManager, &CrossHairManager::HitEffect); }

}  // namespace esc
