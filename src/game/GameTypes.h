#pragma once

namespace esc {

// Declares the game session's component types; the character controller kit's are the platform's.
void registerGameTypes();

}  // namespace esc
