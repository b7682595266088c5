#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace esc {

// The phases of one frame, in the order they run. This list is the frame's order: the engine
// walks it, and the frame's description in the user docs follows it name by name.
// In each phase the engine's own work comes first, then the handlers added for it, in the
// order they were added.
enum class FramePhase {
  Clock,       // the clock advances (scaled and unscaled frame time, fixed steps owed); input
               // latches what was fed since the last frame; touch controls drive keys and axes
  Services,    // the host's services take their turn: downloads that ended, icons cached,
               // ads, game services, remote configuration
  Start,       // start: components enabled before this frame began that have not started
  FixedStep,   // each fixed step owed: fixedUpdate, then the physics step and its trigger hooks
  Update,      // update
  Timed,       // delayed calls and delayed destroys that are due, then routines waiting for
               // the next frame, for seconds or for another routine
  LateUpdate,  // lateUpdate
  Layout,      // text sizes first, then layout groups, deeper objects first
  EndOfFrame,  // routines waiting for the end of the frame
  Destroy,     // objects destroyed during the frame go: onDisable, then onDestroy, children first
  Present,     // the frame is shown: what the frame made, before a new scene replaces it
  SceneLoad,   // a requested scene load is applied
};

inline constexpr std::size_t framePhaseCount = static_cast<std::size_t>(FramePhase::SceneLoad) + 1;

// The phases' names, as the docs write them.
inline constexpr std::array<std::string_view, framePhaseCount> framePhaseNames = {
    "Clock",      "Services", "Start",      "FixedStep", "Update",  "Timed",
    "LateUpdate", "Layout",   "EndOfFrame", "Destroy",   "Present", "SceneLoad",
};

constexpr std::string_view phaseName(FramePhase phase) { return framePhaseNames[static_cast<std::size_t>(phase)]; }

}  // namespace esc
