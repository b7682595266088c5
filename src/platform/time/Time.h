#pragma once

#include "platform/time/FixedStep.h"

#include <cstdint>

namespace esc {

// The engine's clock, read by game code. Nothing here looks at the wall clock: the frame loop
// hands in each frame's real duration, so a headless run is exact and repeatable.
class Time {
public:
  static constexpr float fixedDeltaTime = static_cast<float>(fixedStepSeconds);

  // Scaled seconds since the last frame; inside a fixed step, the fixed step length.
  float deltaTime() const { return inFixedStep_ ? fixedDeltaTime : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  // Scaled game seconds since start.
  double time() const { return time_; }
  // Real seconds since start, whatever the time scale.
  double realtimeSinceStartup() const { return unscaledTime_; }
  std::uint64_t frameCount() const { return frameCount_; }

  float timeScale() const { return timeScale_; }
  // Negative scales are treated as 0: time never runs backwards.
  void setTimeScale(float scale) { timeScale_ = scale > 0 ? scale : 0; }

  // Frames per second the window should aim for; -1 means no cap.
  int targetFrameRate() const { return targetFrameRate_; }
  void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }

  bool inFixedStep() const { return inFixedStep_; }
  // How far this frame is into the next fixed step, 0 to 1, for drawing bodies between steps.
  float fixedStepFraction() const { return fixedStepFraction_; }

private:
  friend class Engine;

  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  double time_ = 0;
  double unscaledTime_ = 0;
  std::uint64_t frameCount_ = 0;
  float timeScale_ = 1;
  int targetFrameRate_ = -1;
  bool inFixedStep_ = false;
  float fixedStepFraction_ = 0;
};

}  // namespace esc
