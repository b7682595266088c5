#pragma once

#include "platform/input/Touch.h"

#include <array>
#include <cstddef>
#include <glm/vec2.hpp>
#include <span>

namespace esc {

// What fingers do to a first-person game on a phone: a finger that lands on the stick's zone
// moves (the stick's centre is where it landed), one that lands on the free part of the screen
// looks by dragging, and each finger on an on-screen button holds that button until it lifts,
// wherever it slides. A looking finger that lifts soon, having barely moved, is a tap. A
// finger keeps the role it landed with; a second finger for a role that is taken does nothing.
class TouchGestures {
public:
  static constexpr std::size_t maxButtons = 4;

  enum class Role { Ignored, Stick, Look, Button };
  struct Claim {
    Role role = Role::Ignored;
    std::size_t button = 0;
  };

  struct Settings {
    float stickRadius = 70;     // pixels from the stick's centre to the knob's farthest reach
    float deadZone = 0.15f;     // the fraction of the radius that moves nothing
    float lookPerPixel = 0.1f;  // look units per pixel dragged
    float tapSeconds = 0.25f;   // a tap lifts within this long after landing...
    float tapReach = 8;         // ...never farther than this many pixels from where it landed
  };

  // Follows this frame's touches, `seconds` after the last step. `claim(position)` says what
  // a finger landing there takes.
  template <class ClaimAt>
  void step(std::span<const Touch> touches, float seconds, ClaimAt&& claim);
  // Every finger lets go: nothing moves, looks or is held.
  void release();

  // The stick: right and up positive, its length 0 within the dead zone and at most 1, growing
  // from 0 at the dead zone's rim to 1 at the radius.
  glm::vec2 move() const;
  // This frame's drag of the looking finger, in look units, right and up positive.
  glm::vec2 look() const { return look_; }
  // The looking finger tapped: it lifted in this frame.
  bool tapped() const { return tapped_; }
  bool held(std::size_t button) const { return button < maxButtons && buttonFingers_[button] >= 0; }
  bool stickHeld() const { return stickFinger_ >= 0; }
  glm::vec2 stickCentre() const { return stickCentre_; }
  // Where the knob is, in pixels from the stick's centre: the finger, kept within the radius.
  glm::vec2 knob() const { return knob_; }

  Settings settings;

private:
  void land(const Touch& touch, Claim claim);
  void follow(const Touch& touch);
  void dropMissing(std::span<const Touch> touches);

  int stickFinger_ = -1;
  glm::vec2 stickCentre_{0, 0};
  glm::vec2 knob_{0, 0};
  int lookFinger_ = -1;
  glm::vec2 look_{0, 0};
  float lookHeld_ = 0;        // seconds since the looking finger landed
  bool lookStrayed_ = false;  // it went farther than a tap's reach
  bool tapped_ = false;
  std::array<int, maxButtons> buttonFingers_{-1, -1, -1, -1};
};

template <class ClaimAt>
void TouchGestures::step(std::span<const Touch> touches, float seconds, ClaimAt&& claim) {
  look_ = {0, 0};
  tapped_ = false;
  lookHeld_ += seconds;
  dropMissing(touches);
  for (const Touch& touch : touches) {
    if (touch.phase == TouchPhase::Began) land(touch, claim(touch.position));
    follow(touch);
  }
}

}  // namespace esc
