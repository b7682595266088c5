/*
 * Translates SDL keys, mouse buttons and finger events into the engine's codes and coordinates.
 * The functions keep no state and can be called in any order.
 */
#include "play/SdlKeys.h"

#include "platform/input/Input.h"

namespace esc {

int engineKeyFor(SDL_Keycode key) {
  // Printable keys, Return, Escape, Tab and Backspace share their character codes.
  if (key > 0 && key < 127) return key;
  // Both sides number F1 to F12 without gaps, so the offset carries over: F5 gives 282 + 4 = 286.
  if (key >= SDLK_F1 && key <= SDLK_F12) return 282 + (key - SDLK_F1);
  switch (key) {
    case SDLK_DELETE: return 127;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_INSERT: return 277;
    case SDLK_HOME: return 278;
    case SDLK_END: return 279;
    case SDLK_PAGEUP: return 280;
    case SDLK_PAGEDOWN: return 281;
    case SDLK_CAPSLOCK: return KeyCode::CapsLock;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_LALT: return KeyCode::LeftAlt;
    default: return 0;
  }
}

int engineButtonFor(Uint8 button) {
  // SDL numbers the middle button 2 and the right one 3, while the engine has right before middle,
  // so a plain offset would swap them.
  switch (button) {
    case SDL_BUTTON_LEFT: return KeyCode::Mouse0;
    case SDL_BUTTON_RIGHT: return KeyCode::Mouse1;
    case SDL_BUTTON_MIDDLE: return KeyCode::Mouse2;
    default: return 0;
  }
}

// The id is computed unsigned and cut to 31 bits, so it is never negative: device 2 with finger 1
// gives 63.
FingerEvent engineFingerFor(const SDL_TouchFingerEvent& event, int width, int height) {
  FingerEvent finger;
  // Two screens may each have a finger 0; their ids stay apart.
  finger.fingerId = static_cast<int>((static_cast<Uint64>(event.touchId) * 31 + static_cast<Uint64>(event.fingerId)) & 0x7fffffff);
  finger.phase = event.type == SDL_FINGERDOWN ? TouchPhase::Began
                 : event.type == SDL_FINGERUP ? TouchPhase::Ended
                                              : TouchPhase::Moved;
  // SDL gives fractions with y growing downwards, hence the flip: (0.25, 0.25) on 800 by 600
  // becomes (200, 450).
  finger.position = {event.x * static_cast<float>(width), (1 - event.y) * static_cast<float>(height)};
  return finger;
}

}  // namespace esc
