#pragma once

#include <SDL.h>

namespace esc {

// SDL's keys and mouse buttons in the engine input layer's numbering; 0 for those it lacks.
int engineKeyFor(SDL_Keycode key);
int engineButtonFor(Uint8 button);

}  // namespace esc
