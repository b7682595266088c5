/*
 * Runs a real Engine frame by frame and checks how fixed steps, updates and the clock fit
 * together. StepCounter sits on an object in the scene and records what its hooks see, and the
 * fixture feeds in frame lengths and adds up the steps. A fixed step is 0.02 s, and a frame's
 * fixed steps come before its update.
 */
#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"

#include <gtest/gtest.h>

namespace esc {
namespace {

// Counts fixed steps per frame and notes the clock as each hook sees it.
class StepCounter : public Component {
public:
  static constexpr std::string_view typeName = "FixedStepCounter";
  void fixedUpdate() override {
    ++stepsThisFrame;
    fixedDeltas.push_back(time().deltaTime());
    allInFixedStep = allInFixedStep && time().inFixedStep();
  }
  void update() override {
    // Closes the count for this frame and sets it back to zero for the next. This relies on the
    // fixed steps having run before update.
    stepsPerFrame.push_back(std::exchange(stepsThisFrame, 0));
    deltas.push_back(time().deltaTime());
    inFixedStepDuringUpdate = inFixedStepDuringUpdate || time().inFixedStep();
  }

  int stepsThisFrame = 0;
  std::vector<int> stepsPerFrame;
  std::vector<float> fixedDeltas, deltas;
  // Starts true and stays false after the first miss. It is also true when no step ran at all, so
  // a test has to check that steps were recorded.
  bool allInFixedStep = true;
  bool inFixedStepDuringUpdate = false;
};

class FixedStepTest : public ::testing::Test {
protected:
  void frames(int count, double dt) {
    for (int i = 0; i < count; ++i) engine.runFrame(dt);
  }
  int totalSteps() const {
    int total = 0;
    for (int s : counter.stepsPerFrame) total += s;
    return total;
  }

  Engine engine;
  // Bound while the fixture is constructed, so engine must stay declared above it.
  StepCounter& counter = engine.createObject("Counter").addComponent<StepCounter>();
};

TEST_F(FixedStepTest, ExactlyOneStepPerFrameOfOneStep) {
  frames(100, fixedStepSeconds);
  EXPECT_EQ(counter.stepsPerFrame, std::vector<int>(100, 1));
}

TEST_F(FixedStepTest, SixtyFramesPerSecondAverageOut) {
  frames(600, 1.0 / 60);
  // 600 frames of 1/60 s are 10 s, or 500 steps of 0.02 s. Each frame is shorter than a step, so
  // none may run two.
  EXPECT_NEAR(totalSteps(), 500, 1);
  for (int steps : counter.stepsPerFrame) EXPECT_LE(steps, 1);
}

// The engine's frames go through the frame clock: a 30 s frame runs the quarter second of steps
// it allows, and the half step left over carries into the next frame.
TEST_F(FixedStepTest, HugeFrameRunsNoMoreStepsThanTheCatchUpAllows) {
  frames(1, fixedStepSeconds);
  frames(1, 30);
  frames(1, fixedStepSeconds);
  EXPECT_EQ(counter.stepsPerFrame, (std::vector<int>{1, 12, 1}));
}

TEST_F(FixedStepTest, TimeScaleZeroRunsNoStepsButFramesGoOn) {
  engine.time().setTimeScale(0);
  frames(20, fixedStepSeconds);
  EXPECT_EQ(totalSteps(), 0);
  EXPECT_EQ(counter.stepsPerFrame.size(), 20u);
  EXPECT_EQ(counter.deltas.back(), 0.0f);
  EXPECT_DOUBLE_EQ(engine.time().time(), 0);
  // Real time ignores the scale and reaches 20 * 0.02 = 0.4 s, while the scaled clock stays at 0.
  EXPECT_NEAR(engine.time().realtimeSinceStartup(), 20 * fixedStepSeconds, 1e-12);
}

TEST_F(FixedStepTest, DeltaTimeIsTheFixedStepInsideFixedUpdate) {
  // At double speed five frames cover about 0.167 s, enough for eight steps. Inside them deltaTime
  // is the step length, unaffected by the scale, while update sees the scaled frame, 2/60 s.
  engine.time().setTimeScale(2);
  frames(5, 1.0 / 60);
  ASSERT_FALSE(counter.fixedDeltas.empty());
  for (float dt : counter.fixedDeltas) EXPECT_FLOAT_EQ(dt, static_cast<float>(fixedStepSeconds));
  EXPECT_TRUE(counter.allInFixedStep);
  EXPECT_FALSE(counter.inFixedStepDuringUpdate);
  EXPECT_FLOAT_EQ(counter.deltas.back(), static_cast<float>(2.0 / 60));
}

TEST_F(FixedStepTest, ClockSumsFrameTimesExactly) {
  frames(10, 0.1);
  // A tolerance this small needs the sum kept in double, as 0.1 stored as a float is already off
  // by more than 1e-9.
  EXPECT_NEAR(engine.time().time(), 1.0, 1e-12);
  EXPECT_NEAR(engine.time().realtimeSinceStartup(), 1.0, 1e-12);
  engine.time().setTimeScale(0.5f);
  frames(10, 0.1);
  // Ten more frames at half speed add 0.5 s of scaled time but a full second of real time.
  EXPECT_NEAR(engine.time().time(), 1.5, 1e-12);
  EXPECT_NEAR(engine.time().realtimeSinceStartup(), 2.0, 1e-12);
  EXPECT_EQ(engine.time().frameCount(), 20u);
  EXPECT_FLOAT_EQ(engine.time().unscaledDeltaTime(), 0.1f);
  EXPECT_FLOAT_EQ(engine.time().deltaTime(), 0.05f);
}

TEST_F(FixedStepTest, NegativeTimeScaleIsTreatedAsZero) {
  engine.time().setTimeScale(-1);
  // The value is clamped when it is set, so the clock can never run backwards.
  EXPECT_EQ(engine.time().timeScale(), 0.0f);
  frames(3, 0.1);
  EXPECT_DOUBLE_EQ(engine.time().time(), 0);
}

}  // namespace
}  // namespace esc
