/*
 * Tests the arithmetic behind the fixed steps without an engine. Each advance takes a frame length
 * in seconds and a time scale, and returns the scaled and unscaled durations, the steps owed, and
 * how far the remainder reaches into the next step. The remainder stays in the clock between
 * calls, so the order of frames matters and each case starts with a new clock.
 */
#include "platform/time/FrameClock.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace esc {
namespace {

struct ClockCase {
  const char* name;
  float timeScale;
  // Frame lengths in seconds, matched one to one by the entries of steps.
  std::vector<double> frames;
  std::vector<int> steps;  // fixed steps owed by each frame
};

TEST(FrameClock, StepsOwedPerFrame) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  constexpr double step = fixedStepSeconds;
  // The cap limits what one frame adds, not what it owes. In the row of stalls 0.019 s leaves 0.95
  // of a step; the capped 12.5 makes 13.45, so 13 steps run and 0.45 remains; the next 12.5 makes
  // 12.95, so 12 run. The cap applies after scaling: a second at double speed still adds 12.5
  // steps, not 25, and the half left over plus two steps then gives 2.
  const ClockCase cases[] = {
      {"one step per frame", 1, {step, step, step}, {1, 1, 1}},
      {"half steps add up", 1, {step / 2, step / 2, step / 2, step / 2}, {0, 1, 0, 1}},
      {"a remainder carries over", 1, {2.5 * step, step / 2, step / 2}, {2, 1, 0}},
      {"two whole steps", 1, {2 * step}, {2}},
      {"double speed", 2, {step, step / 2}, {2, 1}},
      {"half speed", 0.5f, {step, step}, {0, 1}},
      {"frozen", 0, {step, 1, 10}, {0, 0, 0}},
      // The catch-up cap is a quarter second of steps: 12 of them, and the half step left over
      // carries into the next frame.
      {"a huge frame is capped", 1, {10, step}, {12, 1}},
      {"stalls one after another", 1, {0.019, 5.0, 0.3, 7.0, 0.26}, {0, 13, 12, 13, 12}},
      {"a stall at double speed", 2, {1, step}, {12, 2}},
      {"negative frames count as none", 1, {-1, step}, {0, 1}},
      {"a broken frame time counts as none", 1, {nan, step}, {0, 1}},
  };
  for (const ClockCase& c : cases) {
    SCOPED_TRACE(c.name);
    FrameClock clock;
    std::vector<int> steps;
    for (double frame : c.frames) steps.push_back(clock.advance(frame, c.timeScale).fixedSteps);
    EXPECT_EQ(steps, c.steps);
  }
}

TEST(FrameClock, ReportsScaledAndUnscaledDurations) {
  FrameClock clock;
  const FrameAdvance advance = clock.advance(0.1, 0.5f);
  EXPECT_DOUBLE_EQ(advance.unscaledDelta, 0.1);
  EXPECT_DOUBLE_EQ(advance.scaledDelta, 0.05);
  // A negative frame counts as zero in both durations, not only in the steps.
  const FrameAdvance none = clock.advance(-3, 1);
  EXPECT_EQ(none.unscaledDelta, 0);
  EXPECT_EQ(none.scaledDelta, 0);
}

TEST(FrameClock, SixtyFramesPerSecondAverageOut) {
  FrameClock clock;
  int steps = 0;
  for (int i = 0; i < 600; ++i) {
    const int owed = clock.advance(1.0 / 60, 1).fixedSteps;
    // 1/60 s is about 0.83 of a step, so even with a remainder below one the sum stays under two.
    EXPECT_LE(owed, 1);
    steps += owed;
  }
  EXPECT_NEAR(steps, 500, 1);
}

// What is left over after the steps, as a part of a step, places bodies between their poses.
TEST(FrameClock, TheRemainderIsThePartOfTheNextStep) {
  FrameClock clock;
  // Counted in steps of 0.02 s: 0.25 owes nothing; adding 1 makes 1.25, so one step runs and 0.25
  // remains; adding 1.25 leaves 0.5; adding 0.5 completes a step and leaves 0. An empty frame then
  // changes nothing.
  const struct {
    double frame;
    int steps;
    double interpolation;
  } frames[] = {{0.005, 0, 0.25}, {0.02, 1, 0.25}, {0.025, 1, 0.5}, {0.01, 1, 0}, {0, 0, 0}};
  for (const auto& f : frames) {
    const FrameAdvance advance = clock.advance(f.frame, 1);
    EXPECT_EQ(advance.fixedSteps, f.steps) << f.frame;
    EXPECT_NEAR(advance.interpolation, f.interpolation, 1e-9) << f.frame;
  }
}

TEST(FrameClock, ResetDropsTheRemainder) {
  FrameClock clock;
  clock.advance(0.015, 1);
  clock.reset();
  // Kept, the earlier 0.75 of a step would add up to 1.5 and owe one step here.
  EXPECT_EQ(clock.advance(0.015, 1).fixedSteps, 0);
}

}  // namespace
}  // namespace esc
