#pragma once

namespace esc {

// Declares the game session's component types and the character controller kit's.
void registerGameTypes();

}  // namespace esc
