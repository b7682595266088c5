#pragma once

#include "platform/time/FixedStep.h"

namespace esc {

// What one frame advances: its scaled and unscaled duration and how many fixed steps to run.
struct FrameAdvance {
  double unscaledDelta = 0;
  double scaledDelta = 0;
  int fixedSteps = 0;
  // How far time has gone into the next fixed step, 0 to 1: bodies are drawn that far between
  // their poses at the last two steps.
  double interpolation = 0;
};

// Turns real frame durations into frame advances with a fixed-step accumulator. Catch-up is
// capped: a frame never feeds more than `maxCatchUp` scaled seconds to the fixed steps, so a
// long stall cannot spiral into ever more physics work.
class FrameClock {
public:
  static constexpr double maxCatchUp = 0.25;

  FrameAdvance advance(double realDelta, float timeScale);
  void reset() { accumulator_ = 0; }

private:
  double accumulator_ = 0;
};

}  // namespace esc
