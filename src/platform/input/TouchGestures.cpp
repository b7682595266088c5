/*
 * Turns each frame's touches into stick, look and button state by remembering which finger id owns
 * each role, with -1 for a free one. The step template in the header first lets dropMissing free
 * the roles of vanished fingers, then passes a touch that Began to land, and every touch to
 * follow. Roles are claimed only at landing, so later frames match fingers by id alone.
 */
#include "platform/input/TouchGestures.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace esc {

// The stick's centre and the look timer keep their old values, since land sets them before they
// matter again. A finger still down gets no role back until it lands anew.
void TouchGestures::release() {
  stickFinger_ = -1;
  knob_ = {0, 0};
  lookFinger_ = -1;
  look_ = {0, 0};
  tapped_ = false;
  buttonFingers_.fill(-1);
}

glm::vec2 TouchGestures::move() const {
  if (!stickHeld() || !(settings.stickRadius > 0)) return {0, 0};
  const glm::vec2 reach = knob_ / settings.stickRadius;
  const float length = glm::length(reach);
  // Staying below 1 keeps the divisor 1 - deadZone above zero. With radius 70 and dead zone 0.15,
  // a knob 40.25 pixels out reaches 0.575 and gives (0.575 - 0.15) / 0.85 = 0.5.
  const float deadZone = std::clamp(settings.deadZone, 0.0f, 0.99f);
  if (length <= deadZone) return {0, 0};
  return reach * (std::min((length - deadZone) / (1 - deadZone), 1.0f) / length);
}

void TouchGestures::land(const Touch& touch, Claim claim) {
  const int finger = touch.fingerId;
  const bool owned = finger == stickFinger_ || finger == lookFinger_ ||
                     std::find(buttonFingers_.begin(), buttonFingers_.end(), finger) != buttonFingers_.end();
  if (owned) return;
  switch (claim.role) {
    case Role::Stick:
      if (stickHeld()) return;
      stickFinger_ = finger;
      stickCentre_ = touch.position;
      knob_ = {0, 0};
      break;
    case Role::Look:
      if (lookFinger_ >= 0) return;
      lookFinger_ = finger;
      lookHeld_ = 0;
      lookStrayed_ = false;
      break;
    case Role::Button:
      if (claim.button < maxButtons && buttonFingers_[claim.button] < 0) buttonFingers_[claim.button] = finger;
      break;
    case Role::Ignored: break;
  }
}

void TouchGestures::follow(const Touch& touch) {
  const int finger = touch.fingerId;
  if (finger == stickFinger_) {
    knob_ = touch.position - stickCentre_;
    const float length = glm::length(knob_);
    if (length > settings.stickRadius && length > 0) knob_ *= settings.stickRadius / length;
    if (touch.ending()) {
      stickFinger_ = -1;
      knob_ = {0, 0};
    }
  }
  if (finger == lookFinger_) {
    look_ += touch.deltaPosition * settings.lookPerPixel;
    if (glm::length(touch.position - touch.startPosition) > settings.tapReach) lookStrayed_ = true;
    if (touch.ending()) {
      lookFinger_ = -1;
      // step has already added this frame's time to lookHeld_, so the lifting frame counts. A
      // Canceled finger is no tap, however short its stay.
      tapped_ = touch.phase == TouchPhase::Ended && lookHeld_ <= settings.tapSeconds && !lookStrayed_;
    }
  }
  for (int& held : buttonFingers_) {
    if (held == finger && touch.ending()) held = -1;
  }
}

// A finger that is gone without being seen to lift (the touches were reset) lets go too.
void TouchGestures::dropMissing(std::span<const Touch> touches) {
  const auto present = [&touches](int finger) {
    return std::any_of(touches.begin(), touches.end(), [finger](const Touch& t) { return t.fingerId == finger; });
  };
  if (stickHeld() && !present(stickFinger_)) {
    stickFinger_ = -1;
    knob_ = {0, 0};
  }
  if (lookFinger_ >= 0 && !present(lookFinger_)) lookFinger_ = -1;
  for (int& held : buttonFingers_) {
    if (held >= 0 && !present(held)) held = -1;
  }
}

}  // namespace esc
