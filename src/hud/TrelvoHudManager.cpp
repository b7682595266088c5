#include "hud/TrelvoHudManager.h"

#include "hud/CompassPanelManager.h"
#include "hud/CrossHairManager.h"
#include "hud/HealthBarManager.h"
#include "hud/InputIconManager.h"
#include "hud/InputTooltipManager.h"
#include "hud/MissionPanelManager.h"
#include "hud/PanelForwarding.h"
#include "hud/PickupNotificationManager.h"
#include "hud/PrimaryNotificationPanel.h"
#include "hud/ScreenEffectPanelManager.h"
#include "hud/SecondaryNotificationManager.h"
#include "hud/SkillPanelManager.h"
#include "hud/WaypointPanelManager.h"
#include "platform/camera/Camera.h"
#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace esc {

namespace {

using enum Activation;

template <class T>
void deactivatePanel(const Ref<T>& panel) {
  if (T* set = panel.get()) set->gameObject().setActive(false);
}

}  // namespace

void TrelvoHudManager::declare(Declaration<TrelvoHudManager>& d) {
  using H = TrelvoHudManager;
  d.readOnly("Instance", [](const H&) { return Ref<H>(instance()); })
      .field("missionPanelManager", &H::missionPanelManager)
      .field("skillPanelManager", &H::skillPanelManager)
      .field("primaryNotificationPanel", &H::primaryNotificationPanel)
      .field("secondaryNotificationManager", &H::secondaryNotificationManager)
      .field("inputTooltipManager", &H::inputTooltipManager)
      .field("pickupNotificationManager", &H::pickupNotificationManager)
      .field("healthBarManager", &H::healthBarManager)
      .field("crossHairManager", &H::crossHairManager)
      .field("waypointPanelManager", &H::waypointPanelManager)
      .field("compassPanelManager", &H::compassPanelManager)
      .field("screenEffectPanel", &H::screenEffectPanel)
      .field("fadeToColorPanel", &H::fadeToColorPanel)
      .field("inputIconManager", &H::inputIconManager)
      .field("_defaultState_compassPanel", &H::_defaultState_compassPanel)
      .property("mainCam", &H::mainCamera, &H::SetMainCamera)
      .readOnly("lastFadeType", [](const H& hud) { return hud.lastFadeType; });

  d.op("SetMainCamera", static_cast<void (H::*)(Camera*)>(&H::SetMainCamera))
      .op("MoveFadeToBottom", static_cast<void (H::*)()>(&H::MoveFadeToBottom))
      .op("MoveFadeToTop", static_cast<void (H::*)()>(&H::MoveFadeToTop))
      .op("ToggleFade", static_cast<void (H::*)(float)>(&H::ToggleFade), hudDefault::fadeSeconds)
      .op("ToggleFade", static_cast<void (H::*)(Color, float)>(&H::ToggleFade), hudDefault::fadeSeconds)
      .op("FadeInToBlack", static_cast<void (H::*)(float)>(&H::FadeInToBlack), hudDefault::fadeSeconds)
      .op("FadeInToWhite", static_cast<void (H::*)(float)>(&H::FadeInToWhite), hudDefault::fadeSeconds)
      .op("FadeInToColor", static_cast<void (H::*)(Color, float)>(&H::FadeInToColor), hudDefault::fadeSeconds)
      .op("FadeOut", static_cast<void (H::*)(float)>(&H::FadeOut), hudDefault::fadeSeconds)
      .staticOp("RemapValue", static_cast<float (*)(float, float, float, float, float)>(&H::RemapValue))
      // A scene or scenario names an engine object by its path, so the object overload is
      // reached through the object itself; null stands for a reference never set.
      .staticOp("CheckIfMissingOrNull", +[](GameObject* file) { return CheckIfMissingOrNull(file); })
      .staticOp("CheckIfMissingOrNull", static_cast<bool (*)(const Sprite&)>(&H::CheckIfMissingOrNull));

  declareMissionOperations(d);
  declareNotificationOperations(d);
  declareHealthOperations(d);
  declareSkillOperations(d);
  declareCrosshairOperations(d);
  declareWaypointOperations(d);
  declareTooltipOperations(d);
}

void TrelvoHudManager::awake() {
  if (instance()) {
    // Deactivated at once, so that nothing of this root shows in the frame before it goes.
    gameObject().setActive(false);
    engine().destroy(gameObject());
    return;
  }
  *instance_ = Ref<TrelvoHudManager>(this);
  engine().dontDestroyOnLoad(gameObject());

  // In this order; panels below the HUD root go off before they ever run.
  deactivatePanel(missionPanelManager);
  deactivatePanel(skillPanelManager);
  deactivatePanel(primaryNotificationPanel);
  deactivatePanel(secondaryNotificationManager);
  deactivatePanel(inputIconManager);
  deactivatePanel(inputTooltipManager);
  deactivatePanel(pickupNotificationManager);
  deactivatePanel(healthBarManager);
  deactivatePanel(crossHairManager);
  deactivatePanel(screenEffectPanel);
  // The waypoint panel and the fade layer keep their editor state.
  if (CompassPanelManager* compass = compassPanelManager.get()) compass->gameObject().setActive(_defaultState_compassPanel);

  mainCam = Camera::main(engine());
}

void TrelvoHudManager::onDestroy() {
  if (instance() == this) instance_->reset();
}

// The camera may come later in the scene than the HUD, or go with a scene the HUD outlives:
// until a caller chooses, the main camera is the one of the scenes loaded now.
Camera* TrelvoHudManager::mainCamera() const {
  if (Camera* camera = mainCam.get()) return camera;
  return cameraChosen_ ? nullptr : Camera::main(engine());
}

void TrelvoHudManager::SetMainCamera(Camera* cam) {
  mainCam = cam;
  cameraChosen_ = true;
}

Camera* hudCamera() {
  const TrelvoHudManager* hud = TrelvoHudManager::instance();
  return hud ? hud->mainCamera() : nullptr;
}

void TrelvoHudManager::MoveFadeToBottom() {
  forwardTo<never>(fadeToColorPanel, [](CanvasGroup& layer) { layer.transform().setAsFirstSibling(); });
}

void TrelvoHudManager::MoveFadeToTop() {
  forwardTo<never>(fadeToColorPanel, [](CanvasGroup& layer) { layer.transform().setAsLastSibling(); });
}

void TrelvoHudManager::ToggleFade(float FadeDuration) { ToggleFade(Color::black(), FadeDuration); }

void TrelvoHudManager::ToggleFade(Color color, float time) {
  forwardTo<never>(fadeToColorPanel, [&](CanvasGroup& layer) { startFade(layer, &color, !lastFadeType, time); });
}

void TrelvoHudManager::FadeInToBlack(float time) { FadeInToColor(Color::black(), time); }

void TrelvoHudManager::FadeInToWhite(float time) { FadeInToColor(Color::white(), time); }

void TrelvoHudManager::FadeInToColor(Color fadeColor, float time) {
  forwardTo<never>(fadeToColorPanel, [&](CanvasGroup& layer) { startFade(layer, &fadeColor, true, time); });
}

void TrelvoHudManager::FadeOut(float time) {
  forwardTo<never>(fadeToColorPanel, [&](CanvasGroup& layer) { startFade(layer, nullptr, false, time); });
}

float TrelvoHudManager::RemapValue(float from, float fromMin, float fromMax, float toMin, float toMax) {
  return (from - fromMin) / (fromMax - fromMin) * (toMax - toMin) + toMin;
}

// A reference that names a destroyed object already reads as nullptr (see Ref), so the two
// kinds of missing are one test here.
bool TrelvoHudManager::CheckIfMissingOrNull(const Object* file) { return file == nullptr; }

bool TrelvoHudManager::CheckIfMissingOrNull(const Sprite& file) { return file == nullptr; }

// The image beside the layer gives the fade's colour; a fade out keeps the colour it has.
void TrelvoHudManager::startFade(CanvasGroup& layer, const Color* color, bool fadeIn, float time) {
  Image* image = layer.gameObject().getComponent<Image>();
  if (image && color) image->color = *color;
  if (fadeToColorRoutine.isSet()) stopRoutine(fadeToColorRoutine);
  fadeToColorRoutine = startRoutine(FadingToColor(fadeIn, time));
}

// Every fade runs over the whole range from its first frame, so a fade started during another
// jumps rather than continuing from the current alpha. The canvas group clamps what lands a
// step past 0 or 1.
Routine TrelvoHudManager::FadingToColor(bool fadeIn, float fadeTime) {
  lastFadeType = fadeIn;
  float t = 0;
  while (t < fadeTime) {
    co_await Wait::endOfFrame();
    t += time().deltaTime();
    if (CanvasGroup* layer = fadeToColorPanel.get()) layer->setAlpha(fadeIn ? t / fadeTime : 1 - t / fadeTime);
  }
}

}  // namespace esc
