/*
 * Turns key, mouse and touch events into state that game code reads frame by frame. setKey(),
 * moveMouse() and feedTouch() gather presses, travel and fingers as they arrive; beginFrame()
 * latches them into the key sets, pointer state, touches and axis values. driveKey() and
 * driveAxis() change the latched frame directly, so they belong after beginFrame() and last until
 * the next one, while holdAxis() overrides an axis until releaseAxis(). Key names and codes
 * convert through the same tables in both directions.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace esc {

namespace {

// Axes move toward the held direction, and back to rest, at this many units per real second.
constexpr float axisSpeed = 3;

struct NamedKey {
  std::string_view name;
  int code;
};

constexpr NamedKey namedKeys[] = {
    {"None", KeyCode::None},
    {"Backspace", KeyCode::Backspace},
    {"Tab", KeyCode::Tab},
    {"Clear", 12},
    {"Return", KeyCode::Return},
    {"Pause", 19},
    {"Escape", KeyCode::Escape},
    {"Space", KeyCode::Space},
    {"Quote", '\''},
    {"Comma", ','},
    {"Minus", '-'},
    {"Period", '.'},
    {"Slash", '/'},
    {"Semicolon", ';'},
    {"Equals", '='},
    {"LeftBracket", '['},
    {"Backslash", '\\'},
    {"RightBracket", ']'},
    {"BackQuote", '`'},
    {"Delete", 127},
    {"KeypadPeriod", 266},
    {"KeypadDivide", 267},
    {"KeypadMultiply", 268},
    {"KeypadMinus", 269},
    {"KeypadPlus", 270},
    {"KeypadEnter", 271},
    {"KeypadEquals", 272},
    {"UpArrow", KeyCode::UpArrow},
    {"DownArrow", KeyCode::DownArrow},
    {"RightArrow", KeyCode::RightArrow},
    {"LeftArrow", KeyCode::LeftArrow},
    {"Insert", 277},
    {"Home", 278},
    {"End", 279},
    {"PageUp", 280},
    {"PageDown", 281},
    {"Numlock", 300},
    {"CapsLock", KeyCode::CapsLock},
    {"ScrollLock", 302},
    {"RightShift", KeyCode::RightShift},
    {"LeftShift", KeyCode::LeftShift},
    {"RightControl", KeyCode::RightControl},
    {"LeftControl", KeyCode::LeftControl},
    {"RightAlt", KeyCode::RightAlt},
    {"LeftAlt", KeyCode::LeftAlt},
};

// Families of keys named by a prefix and a number: "F1" is 282, "Mouse3" is 326.
struct NumberedKeys {
  std::string_view prefix;
  int first;      // the number of the first key
  int count;
  int firstCode;  // its code
};

constexpr NumberedKeys numberedKeys[] = {
    {"Alpha", 0, 10, '0'},
    {"Keypad", 0, 10, 256},
    {"F", 1, 15, 282},
    {"Mouse", 0, 7, KeyCode::Mouse0},
    {"JoystickButton", 0, 20, KeyCode::JoystickButton0},
};

// "Joystick<N>Button<M>" for joysticks 1 to 8, twenty buttons each.
constexpr int joystickCount = 8;
constexpr int buttonsPerJoystick = 20;

// Handles ASCII letters only, so key names compare the same under any locale.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

bool startsIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && sameIgnoringCase(text.substr(0, prefix.size()), prefix);
}

// The whole of `text` as a number of digits only; -1 otherwise.
int parseDigits(std::string_view text) {
  // from_chars would accept a leading minus, so "-5" is refused here; a number too large for int
  // fails below and also gives -1.
  if (text.empty() || !std::all_of(text.begin(), text.end(), isDigit)) return -1;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return (error == std::errc() && end == text.data() + text.size()) ? value : -1;
}

// Parses the joystick's number, then the button's. "JoystickButton3" has no digits after
// "Joystick", so it gives -1 here; the numberedKeys table covers it.
int joystickButton(std::string_view name) {
  constexpr std::string_view joystick = "Joystick";
  constexpr std::string_view button = "Button";
  if (!startsIgnoringCase(name, joystick)) return -1;
  name.remove_prefix(joystick.size());
  const std::size_t digits = std::find_if_not(name.begin(), name.end(), isDigit) - name.begin();
  const int stick = parseDigits(name.substr(0, digits));
  name.remove_prefix(digits);
  if (stick < 1 || stick > joystickCount || !startsIgnoringCase(name, button)) return -1;
  const int index = parseDigits(name.substr(button.size()));
  if (index < 0 || index >= buttonsPerJoystick) return -1;
  // "Joystick2Button3" lies 1 * 20 + 3 = 23 codes after Joystick1Button0.
  return KeyCode::Joystick1Button0 + (stick - 1) * buttonsPerJoystick + index;
}

}  // namespace

// Tries a single character, a plain number, the fixed names, the numbered families and last the
// joysticks; -1 means no such key.
int keyCodeFromName(std::string_view name) {
  if (name.size() == 1) {
    // Letters and digits are their own lower-case character codes, so "5" means 53, the digit key,
    // and not code 5.
    const char c = lower(name[0]);
    return ((c >= 'a' && c <= 'z') || isDigit(c)) ? c : -1;
  }
  if (const int number = parseDigits(name); number >= 0) return number <= KeyCode::Last ? number : -1;
  for (const NamedKey& key : namedKeys) {
    if (sameIgnoringCase(name, key.name)) return key.code;
  }
  for (const NumberedKeys& family : numberedKeys) {
    if (!startsIgnoringCase(name, family.prefix)) continue;
    const int n = parseDigits(name.substr(family.prefix.size()));
    // "Alpha7" gives '0' + 7 = 55. A suffix that is no number parses as -1, below every family's
    // first, and the search goes on.
    if (n >= family.first && n < family.first + family.count) return family.firstCode + n - family.first;
  }
  return joystickButton(name);
}

// The reverse of the lookup by name; a code that no table or range covers comes back as its
// decimal number.
std::string keyCodeName(int code) {
  if (code >= 'a' && code <= 'z') return std::string(1, upper(static_cast<char>(code)));
  for (const NamedKey& key : namedKeys) {
    if (key.code == code) return std::string(key.name);
  }
  for (const NumberedKeys& family : numberedKeys) {
    if (code >= family.firstCode && code < family.firstCode + family.count) {
      return std::string(family.prefix) + std::to_string(code - family.firstCode + family.first);
    }
  }
  const int firstStick = KeyCode::Joystick1Button0;
  if (code >= firstStick && code < firstStick + joystickCount * buttonsPerJoystick) {
    const int offset = code - firstStick;
    // Offset 23 is joystick 23 / 20 + 1 = 2 and button 23 % 20 = 3.
    return "Joystick" + std::to_string(offset / buttonsPerJoystick + 1) + "Button" +
           std::to_string(offset % buttonsPerJoystick);
  }
  return std::to_string(code);
}

// The range test must come first, because indexing the set checks nothing. Code 0 never counts as
// held.
bool Input::getKey(int code) const { return code > 0 && code <= KeyCode::Last && down_[code]; }
bool Input::getKeyDown(int code) const { return code > 0 && code <= KeyCode::Last && wentDown_[code]; }
bool Input::getKeyUp(int code) const { return code > 0 && code <= KeyCode::Last && wentUp_[code]; }
bool Input::anyKey() const { return down_.any(); }

// An unknown axis reads 0. A held value is returned as it was given, unclamped, and hides both
// keys and driven input.
float Input::getAxis(std::string_view name) const {
  const Axis* a = axis(name);
  if (!a) return 0;
  if (a->isHeld) return a->held;
  // Pointer axes carry mouse travel, which may exceed 1; key axes stay within -1 to 1 even when
  // driven input adds to the keys.
  return a->pointerComponent >= 0 ? a->value + a->driven : std::clamp(a->value + a->driven, -1.0f, 1.0f);
}

float Input::getAxisRaw(std::string_view name) const {
  const Axis* a = axis(name);
  if (!a) return 0;
  if (a->isHeld) return a->held;
  // Takes the keys' direction at once, without the easing that getAxis() shows; pointer axes read
  // the same in both.
  return a->pointerComponent >= 0 ? a->value + a->driven : std::clamp(rawFromKeys(*a) + a->driven, -1.0f, 1.0f);
}

void Input::setKey(int code, bool down) {
  if (code <= 0 || code > KeyCode::Last) return;
  // Marks only the change from up to down, so repeated down events for a held key count as one
  // press. The mark keeps a tap that ends before the next beginFrame().
  if (down && !requested_[code]) pressedSinceFrame_[code] = true;
  if (down) touchInUse_ = false;
  requested_[code] = down;
}

// Holds a key for the current frame only: the next beginFrame() rebuilds down_ from the requested
// keys. Because previous_ includes driven keys, one driven in consecutive frames goes down just
// once.
void Input::driveKey(int code) {
  if (code <= 0 || code > KeyCode::Last) return;
  down_[code] = true;
  wentDown_[code] = !previous_[code];
  wentUp_[code] = false;
}

void Input::driveAxis(std::string_view name, float value) {
  // Several drivers in one frame add up; beginFrame() resets the sum to 0.
  if (Axis* a = axis(name)) a->driven += value;
}

bool Input::holdAxis(std::string_view name, float value) {
  Axis* a = axis(name);
  if (!a) return false;
  a->held = value;
  a->isHeld = true;
  return true;
}

void Input::releaseAxis(std::string_view name) {
  if (Axis* a = axis(name)) a->isHeld = false;
}

void Input::moveMouse(glm::vec2 position, glm::vec2 delta) {
  mousePosition_ = position;
  // Position changes at once, but travel adds up until beginFrame(): moves of 3 and 4 within a
  // frame count as 7.
  pendingMouseDelta_ += delta;
  if (delta != glm::vec2(0)) touchInUse_ = false;
}

void Input::feedTouch(int fingerId, TouchPhase phase, glm::vec2 position) {
  Finger* f = finger(fingerId);
  switch (phase) {
    case TouchPhase::Began:
      touchInUse_ = true;
      if (f) {
        // Landing again before its lift was latched: the finger simply stays down.
        *f = {fingerId, position};
      } else if (fingerCount_ < maxTouches) {
        // A finger beyond maxTouches is not recorded, so its later phases find no finger and do
        // nothing.
        fingers_[fingerCount_++] = {fingerId, position};
      }
      break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
      // Once lifted, a finger keeps its last position until latchTouches() has reported the end.
      if (f && !f->up) f->position = position;
      break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      if (f && !f->up) {
        f->position = position;
        f->up = true;
        f->canceled = phase == TouchPhase::Canceled;
      }
      break;
  }
}

void Input::cancelTouches() {
  for (std::size_t i = 0; i < fingerCount_; ++i) {
    Finger& f = fingers_[i];
    // Fingers already lifted keep their own ending; the others are marked as lifted and cancelled
    // where they are.
    if (!f.up) f = {f.id, f.position, true, true};
  }
}

void Input::beginFrame(float unscaledDeltaTime) {
  // Whole sets at a time: a frame costs the same however many keys there are.
  const auto was = down_;
  // A key pressed and released since the last frame is down for this one frame.
  down_ = requested_ | (pressedSinceFrame_ & ~was);
  // Edges compare whole frames: a key let go and pressed again between two frames is down in both
  // and reports neither edge.
  wentDown_ = down_ & ~was;
  wentUp_ = was & ~down_;
  pressedSinceFrame_.reset();
  previous_ = was;
  const bool pointerWas = pointerHeld_;
  // Read before any driveKey() of this frame, so driving Mouse0 does not move the pointer's state.
  // It keeps its own last value because `was` may include driven keys.
  pointerHeld_ = down_[KeyCode::Mouse0];
  pointerWentDown_ = pointerHeld_ && !pointerWas;
  pointerWentUp_ = pointerWas && !pointerHeld_;
  mouseDelta_ = pendingMouseDelta_;
  pendingMouseDelta_ = glm::vec2(0);
  latchTouches();

  // At 60 frames a second a step is 3 / 60 = 0.05, so an axis takes 20 frames from rest to full.
  const float step = axisSpeed * unscaledDeltaTime;
  for (Axis& a : axes_) {
    a.driven = 0;
    if (a.pointerComponent >= 0) {
      // pointerComponent picks x (0) or y (1) of this frame's mouse travel; a negative one marks
      // an axis moved by keys.
      a.value = mouseDelta_[a.pointerComponent];
    } else if (a.isHeld) {
      // On release the axis eases back from where it was held.
      a.value = std::clamp(a.held, -1.0f, 1.0f);
    } else {
      const float target = rawFromKeys(a);
      if (target * a.value < 0) a.value = 0;  // reversing snaps through rest
      // min and max stop the step at the target: 0.98 goes to 1, not 1.03. At the target itself
      // the value stays put.
      a.value = a.value < target ? std::min(a.value + step, target) : std::max(a.value - step, target);
    }
  }
}

void Input::latchTouches() {
  // Touches that ended in the frame before are gone.
  std::size_t kept = 0;
  // These must go before the fingers are matched, or a finger landing again under the same id
  // would continue the ended touch instead of beginning a new one.
  for (std::size_t i = 0; i < touchCount_; ++i) {
    if (!touches_[i].ending()) touches_[kept++] = touches_[i];
  }
  touchCount_ = kept;
  std::size_t stillFed = 0;
  for (std::size_t i = 0; i < fingerCount_; ++i) {
    Finger& f = fingers_[i];
    bool forget = false;
    if (Touch* t = latchedTouch(f.id)) {
      // Taken before position is overwritten, so it is the travel since the last latched frame.
      t->deltaPosition = f.position - t->position;
      t->position = f.position;
      if (f.up) {
        t->phase = f.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
        forget = true;
      } else {
        t->phase = t->deltaPosition != glm::vec2(0) ? TouchPhase::Moved : TouchPhase::Stationary;
      }
    } else {
      // Landed since the last frame; one that also lifted ends in the next frame.
      touches_[touchCount_++] = {f.id, TouchPhase::Began, f.position, {0, 0}, f.position};
    }
    // Packs the remaining fingers to the front in their order. A finger is forgotten only once its
    // touch shows the ending.
    if (!forget) fingers_[stillFed++] = f;
  }
  fingerCount_ = stillFed;
}

Input::Finger* Input::finger(int id) {
  for (std::size_t i = 0; i < fingerCount_; ++i) {
    if (fingers_[i].id == id) return &fingers_[i];
  }
  return nullptr;
}

Touch* Input::latchedTouch(int id) {
  for (std::size_t i = 0; i < touchCount_; ++i) {
    if (touches_[i].fingerId == id) return &touches_[i];
  }
  return nullptr;
}

float Input::rawFromKeys(const Axis& a) const {
  auto held = [this](const std::array<int, 2>& keys) {
    return std::any_of(keys.begin(), keys.end(), [this](int code) { return getKey(code); });
  };
  // Either of a side's two keys is enough and both count once; opposite sides held together cancel
  // to 0.
  return (held(a.positive) ? 1.0f : 0.0f) - (held(a.negative) ? 1.0f : 0.0f);
}

Input::Axis* Input::axis(std::string_view name) {
  // Reuses the const lookup; dropping const is allowed because this object itself is not const
  // here.
  return const_cast<Axis*>(static_cast<const Input*>(this)->axis(name));
}

const Input::Axis* Input::axis(std::string_view name) const {
  for (const Axis& a : axes_) {
    // Unlike key names, axis names must match exactly, case included.
    if (a.name == name) return &a;
  }
  return nullptr;
}

}  // namespace esc
