#include "platform/time/FrameClock.h"

#include <algorithm>

namespace esc {

FrameAdvance FrameClock::advance(double realDelta, float timeScale) {
  if (!(realDelta > 0)) realDelta = 0;  // negative or not a number: no time passed
  const double scaled = realDelta * timeScale;
  accumulator_ += std::min(scaled, maxCatchUp);

  // The tolerance keeps a frame of exactly one step from losing it to rounding.
  constexpr double tolerance = 1e-9;
  int steps = 0;
  while (accumulator_ + tolerance >= fixedStepSeconds) {
    accumulator_ -= fixedStepSeconds;
    ++steps;
  }
  accumulator_ = std::max(accumulator_, 0.0);
  return {realDelta, scaled, steps, std::min(accumulator_ / fixedStepSeconds, 1.0)};
}

}  // namespace esc
