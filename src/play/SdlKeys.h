#pragma once

#include "platform/input/Touch.h"

#include <SDL.h>

namespace esc {

// SDL's keys and mouse buttons in the engine input layer's numbering; 0 for those it lacks.
int engineKeyFor(SDL_Keycode key);
int engineButtonFor(Uint8 button);

// An SDL finger event (SDL_FINGERDOWN, SDL_FINGERMOTION or SDL_FINGERUP) as the engine's
// Input takes it: one id per finger of each touch device, and the place in screen pixels from
// the bottom-left, y up, on a drawable of `width` by `height` pixels.
struct FingerEvent {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  glm::vec2 position{0, 0};
};
FingerEvent engineFingerFor(const SDL_TouchFingerEvent& event, int width, int height);

}  // namespace esc
