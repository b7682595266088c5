#pragma once

namespace esc {

// Seconds per fixed (physics) step, 50 a second of scaled time. Written once: the frame
// clock, the physics world and the game's force zones all take it from here.
inline constexpr double fixedStepSeconds = 0.02;

}  // namespace esc
