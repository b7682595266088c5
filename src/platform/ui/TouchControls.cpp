/*
 * Turns the frame's touches into axis and key input, and moves the drawn stick and buttons to
 * match. One phase object per engine lists the controls that have woken and drives the enabled
 * ones in the Clock phase. drive() passes the touches to gestures_, which asks claimAt() what a
 * finger is for, then hands the resulting move, look and keys to Input. The drawing steps read the
 * same gesture state, so they come after it has been stepped or released.
 */
#include "platform/ui/TouchControls.h"

#include "platform/input/Input.h"
#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiPointer.h"

#include <algorithm>
#include <optional>

namespace esc {

namespace {

// The engine's touch controls, driven in the Clock phase; it joins the frame the first time
// touch controls wake.
class TouchControlsPhase {
public:
  // The handler is added only when the phase is created, so however many controls wake, an engine
  // steps them once per frame.
  static TouchControlsPhase& of(Engine& engine) {
    if (TouchControlsPhase* phase = engine.services().find<TouchControlsPhase>()) return *phase;
    TouchControlsPhase& phase = engine.services().keep(std::make_unique<TouchControlsPhase>());
    engine.addPhaseHandler(FramePhase::Clock, [&phase] { phase.step(); });
    return phase;
  }

  void add(TouchControls& controls) { live_.emplace_back(&controls); }

  void step() {
    // Controls destroyed since are dropped; the list only grows when controls wake.
    std::erase_if(live_, [](const Ref<TouchControls>& c) { return !c; });
    for (const Ref<TouchControls>& c : live_) {
      // Disabled controls stay in the list, since awake() is the one place that adds them.
      if (c->isActiveAndEnabled()) c->drive();
    }
  }

private:
  std::vector<Ref<TouchControls>> live_;
};

// A tap strays no farther than this fraction of the screen's height.
constexpr float tapReach = 0.02f;

// False as well for a missing or hidden rectangle and for one that lies in no canvas.
bool contains(const RectTransform* rect, const Screen& screen, glm::vec2 at) {
  if (!rect || !rect->gameObject().activeInHierarchy()) return false;
  const std::optional<UiRect> placed = screenRect(rect->gameObject(), screen);
  return placed && placed->contains(at);
}

}  // namespace

void TouchControls::declare(Declaration<TouchControls>& d) {
  d.field("controls", &TouchControls::controls)
      .field("stickZone", &TouchControls::stickZone)
      .field("stickBase", &TouchControls::stickBase)
      .field("stickKnob", &TouchControls::stickKnob)
      .field("stickRadius", &TouchControls::stickRadius)
      .field("deadZone", &TouchControls::deadZone)
      .field("lookSpeed", &TouchControls::lookSpeed)
      .field("tapKey", &TouchControls::tapKey)
      .field("buttons", &TouchControls::buttons)
      .field("buttonKeys", &TouchControls::buttonKeys)
      .field("pressedScale", &TouchControls::pressedScale)
      .field("blockers", &TouchControls::blockers)
      .readOnly("move", &TouchControls::move)
      .readOnly("stickHeld", &TouchControls::stickHeld);
}

void TouchControls::awake() {
  // The resting place must be read before placeStick() first moves the base to a finger, or there
  // would be nothing to return it to.
  if (RectTransform* base = stickBase.get()) stickRest_ = base->anchoredPosition;
  TouchControlsPhase::of(engine()).add(*this);
}

// The phase skips disabled controls, so the fingers, the stick and the button sizes have to be put
// back here.
void TouchControls::onDisable() {
  gestures_.release();
  placeStick();
  pressButtons();
}

void TouchControls::drive() {
  Input& input = engine().input();
  const bool shown = input.touchInUse() && !blocked();
  show(shown);
  if (!shown) {
    gestures_.release();
  } else {
    const Screen& screen = engine().screen();
    const std::optional<UiRect> zone = stickZone ? screenRect(stickZone->gameObject(), screen) : std::nullopt;
    // Turns canvas units into pixels: at 1.5 pixels per unit a stickRadius of 70 becomes 105
    // pixels. Without a zone one unit counts as one pixel.
    const float pixelsPerUnit = zone ? zone->pixelsPerUnit() : 1.0f;
    // At least 1, as lookSpeed is divided by it below.
    const float height = static_cast<float>(std::max(screen.height, 1));
    gestures_.settings.stickRadius = stickRadius * pixelsPerUnit;
    gestures_.settings.deadZone = deadZone;
    // Scaled by height so a drag feels alike at any resolution: a lookSpeed of 60 on a 720 pixel
    // high screen gives about 0.083 per pixel, and tapReach there is 14.4 pixels.
    gestures_.settings.lookPerPixel = lookSpeed / height;
    gestures_.settings.tapReach = tapReach * height;
    gestures_.step(input.touches(), time().unscaledDeltaTime(), [this](glm::vec2 at) { return claimAt(at); });
    const glm::vec2 move = gestures_.move();
    const glm::vec2 look = gestures_.look();
    input.driveAxis("Horizontal", move.x);
    input.driveAxis("Vertical", move.y);
    input.driveAxis("Mouse X", look.x);
    input.driveAxis("Mouse Y", look.y);
    // A button without an entry in buttonKeys can still be held and drawn pressed; it just drives
    // no key.
    for (std::size_t i = 0; i < buttonKeys.size() && i < TouchGestures::maxButtons; ++i) {
      if (gestures_.held(i)) input.driveKey(buttonKeys[i]);
    }
    if (gestures_.tapped()) input.driveKey(tapKey);
  }
  // Also reached while hidden, after the release above, so the controls are at rest when they show
  // again.
  placeStick();
  pressButtons();
}

bool TouchControls::blocked() const {
  return std::any_of(blockers.begin(), blockers.end(), [](const Ref<GameObject>& menu) { return menu && menu->activeInHierarchy(); });
}

// Buttons first, as they are drawn over the stick's zone; then a menu's own buttons and
// sliders; then the stick's zone; anywhere else looks.
TouchGestures::Claim TouchControls::claimAt(glm::vec2 at) const {
  const Screen& screen = engine().screen();
  for (std::size_t i = 0; i < buttons.size() && i < TouchGestures::maxButtons; ++i) {
    if (contains(buttons[i].get(), screen, at)) return {TouchGestures::Role::Button, i};
  }
  // The empty claim leaves this finger to UiPointer, which follows the same touches by itself.
  if (UiPointer::of(engine()).fingerTarget(at)) return {};
  if (contains(stickZone.get(), screen, at)) return {TouchGestures::Role::Stick};
  return {TouchGestures::Role::Look};
}

void TouchControls::show(bool shown) {
  if (GameObject* shownObject = controls.get(); shownObject && shownObject->activeSelf() != shown) {
    shownObject->setActive(shown);
  }
}

void TouchControls::placeStick() {
  RectTransform* base = stickBase.get();
  RectTransform* knob = stickKnob.get();
  if (!gestures_.stickHeld()) {
    if (base) base->anchoredPosition = stickRest_;
    if (knob) knob->anchoredPosition = {0, 0};
    return;
  }
  const Screen& screen = engine().screen();
  // The base moves first: the knob is placed relative to its parent's current rectangle, so a knob
  // under the base would otherwise be off by the base's move.
  if (base) placePivotAt(*base, gestures_.stickCentre(), screen);
  if (knob) placePivotAt(*knob, gestures_.stickCentre() + gestures_.knob(), screen);
}

// Remembers the state last drawn and writes a scale only when it changes. Buttons added to the
// list later start as not held.
void TouchControls::pressButtons() {
  pressedLook_.resize(buttons.size(), false);
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const bool held = gestures_.held(i);
    RectTransform* button = buttons[i].get();
    if (!button || pressedLook_[i] == held) continue;
    pressedLook_[i] = held;
    const float scale = held ? pressedScale : 1.0f;
    button->transform().setLocalScale({scale, scale, 1});
  }
}

}  // namespace esc
