#pragma once

#include "platform/input/Touch.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <glm/vec2.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace esc {

// Key codes in the engine input layer's numbering: letters and digits by their lower-case
// character, Space 32, Tab 9, CapsLock 301, Mouse0 323, Joystick2Button4 374.
namespace KeyCode {
constexpr int None = 0;
constexpr int Backspace = 8;
constexpr int Tab = 9;
constexpr int Return = 13;
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int A = 'a', D = 'd', E = 'e', F = 'f', Q = 'q', R = 'r', S = 's', W = 'w';
constexpr int UpArrow = 273, DownArrow = 274, RightArrow = 275, LeftArrow = 276;
constexpr int CapsLock = 301;
constexpr int RightShift = 303, LeftShift = 304, RightControl = 305, LeftControl = 306, RightAlt = 307, LeftAlt = 308;
constexpr int Mouse0 = 323, Mouse1 = 324, Mouse2 = 325;
constexpr int JoystickButton0 = 330;
constexpr int Joystick1Button0 = 350;
constexpr int Joystick2Button0 = 370;
constexpr int Joystick2Button4 = 374;
constexpr int Last = 510;
}  // namespace KeyCode

// A key code from its name ("Space", "W", "w", "7", "Mouse0", "Joystick2Button4") or its
// number written as text; -1 when it is neither. Names match whatever their case, so a
// hand-written scenario may say "space". A single digit is that digit's key, not a code.
int keyCodeFromName(std::string_view name);
// The name of a key code ("Space", "W", "Alpha7", ...); the number as text when it has none.
std::string keyCodeName(int code);

// Keyboard, pointer, touches and named axes. The window (or a scenario) feeds key changes and
// fingers in between frames; each frame latches them, so "went down this frame" holds for
// exactly one frame.
class Input {
public:
  // Fingers beyond this many at once are ignored until one lifts.
  static constexpr std::size_t maxTouches = 10;

  bool getKey(int code) const;
  bool getKeyDown(int code) const;
  bool getKeyUp(int code) const;
  bool anyKey() const;

  // "Horizontal" and "Vertical" move smoothly toward the held keys (A/D, W/S and the arrows);
  // "Mouse X" and "Mouse Y" are this frame's raw pointer motion. An axis held at a value by
  // holdAxis reads that value, unsmoothed. Unknown axes read 0.
  float getAxis(std::string_view name) const;
  float getAxisRaw(std::string_view name) const;

  // This frame's fingers, in the order they landed.
  std::span<const Touch> touches() const { return {touches_.data(), touchCount_}; }
  // Whether the player last played by touch rather than with the keyboard or the mouse; on-screen
  // controls show while it holds.
  bool touchInUse() const { return touchInUse_; }

  glm::vec2 mousePosition() const { return mousePosition_; }
  // The pointer's button (Mouse0) as the mouse gave it, whatever on-screen controls drive: a
  // tap that drives Mouse0 for the game clicks no button under a mouse cursor left elsewhere.
  bool pointerHeld() const { return pointerHeld_; }
  bool pointerWentDown() const { return pointerWentDown_; }
  bool pointerWentUp() const { return pointerWentUp_; }
  bool pointerLocked() const { return pointerLocked_; }
  void setPointerLocked(bool locked) { pointerLocked_ = locked; }

  // Feeding, between frames. Codes outside 1..KeyCode::Last are ignored; holdAxis is false
  // for an axis that does not exist.
  void setKey(int code, bool down);
  bool holdAxis(std::string_view name, float value);
  void releaseAxis(std::string_view name);
  void moveMouse(glm::vec2 position, glm::vec2 delta);
  // A finger landing (Began), moving (Moved), lifting (Ended) or taken away by the system
  // (Canceled) at `position`, screen pixels from the bottom-left, y up. Moves and lifts of a
  // finger that is not down are ignored, and so is an eleventh finger.
  void feedTouch(int fingerId, TouchPhase phase, glm::vec2 position);
  // Every finger down is taken away, as when the window loses the focus.
  void cancelTouches();

  // On-screen controls drive keys and axes for the frame being played, after it latched: a
  // driven key reads as held (and as gone down when it was not held the frame before); a driven
  // value adds to a key axis (kept within -1 to 1, unsmoothed) or to a pointer axis's motion.
  // What is driven lasts for this frame only, so a control drives again each frame.
  void driveKey(int code);
  void driveAxis(std::string_view name, float value);

  // Called by the frame loop first thing in each frame, with the real frame time.
  void beginFrame(float unscaledDeltaTime);

private:
  // A key axis has its keys; a pointer axis (no keys) reads one component of the pointer motion.
  struct Axis {
    std::string name;
    std::array<int, 2> positive{};
    std::array<int, 2> negative{};
    int pointerComponent = -1;
    float value = 0;  // smoothed, or this frame's pointer motion
    float held = 0;
    bool isHeld = false;
    float driven = 0;  // by on-screen controls, this frame
  };
  // A finger as fed since the last frame; it is forgotten once its lift is latched.
  struct Finger {
    int id = 0;
    glm::vec2 position{0, 0};
    bool up = false;
    bool canceled = false;
  };
  void latchTouches();
  Finger* finger(int id);
  Touch* latchedTouch(int id);
  float rawFromKeys(const Axis& axis) const;
  Axis* axis(std::string_view name);
  const Axis* axis(std::string_view name) const;

  std::bitset<KeyCode::Last + 1> requested_;  // as fed since the last frame
  std::bitset<KeyCode::Last + 1> down_;       // as latched for this frame
  std::bitset<KeyCode::Last + 1> wentDown_;
  std::bitset<KeyCode::Last + 1> wentUp_;
  std::bitset<KeyCode::Last + 1> pressedSinceFrame_;  // so that a tap between frames is seen
  std::bitset<KeyCode::Last + 1> previous_;           // down_ of the frame before
  std::vector<Axis> axes_{
      {"Horizontal", {KeyCode::D, KeyCode::RightArrow}, {KeyCode::A, KeyCode::LeftArrow}},
      {"Vertical", {KeyCode::W, KeyCode::UpArrow}, {KeyCode::S, KeyCode::DownArrow}},
      {"Mouse X", {}, {}, 0},
      {"Mouse Y", {}, {}, 1},
  };
  glm::vec2 mousePosition_{0};
  glm::vec2 mouseDelta_{0};
  glm::vec2 pendingMouseDelta_{0};
  bool pointerLocked_ = false;
  bool pointerHeld_ = false;
  bool pointerWentDown_ = false;
  bool pointerWentUp_ = false;
  std::array<Finger, maxTouches> fingers_{};
  std::size_t fingerCount_ = 0;
  std::array<Touch, maxTouches> touches_{};
  std::size_t touchCount_ = 0;
  bool touchInUse_ = false;
};

}  // namespace esc
