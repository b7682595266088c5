/*
 * Checks the animator's state, triggers and clock, and then the pieces that clips are made of:
 * easings, tracks, key values and clip length. The fixture puts one animator on an object in a
 * fresh engine, and time passes only when a test calls runFrame. The later tests need no animator
 * and sample easings and tracks directly with times of their own.
 */
#include "platform/anim/Animator.h"
#include "platform/scene/EngineContext.h"
#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"

#include <gtest/gtest.h>

namespace esc {
namespace {

class AnimatorTest : public ::testing::Test {
protected:
  // Reads the state through reflection, by field name, which can differ from what state() returns.
  Json stateField() const { return animator.type().field("state")->get(animator); }

  // Members are built in this order, and the references below point into the engine, so it must
  // stay first.
  Engine engine;
  GameObject& object = engine.createObject("Door");
  Animator& animator = object.addComponent<Animator>();
};

// Before anything plays, state() is empty while the reflected field shows the default state, here
// "Closed". After Play the field shows the played state, and a later change of default no longer
// alters it.
TEST_F(AnimatorTest, StartsInTheDefaultStateAndPlaySwitchesAtOnce) {
  EXPECT_EQ(animator.state(), "");
  animator.defaultState = "Closed";
  EXPECT_EQ(stateField(), Json("Closed"));
  animator.Play("Open");
  EXPECT_EQ(animator.state(), "Open");
  animator.defaultState = "Locked";
  EXPECT_EQ(stateField(), Json("Open"));
  EXPECT_TRUE(animator.type().field("state")->readOnly);
}

// The flag and the count are separate: two sets give one set flag and a count of 2, and a reset
// clears the flag but keeps the count. Resetting a trigger that was never set creates no count.
TEST_F(AnimatorTest, TriggersStaySetUntilResetAndAreCounted) {
  animator.SetTrigger("Shake");
  animator.SetTrigger("Shake");
  EXPECT_TRUE(animator.isTriggerSet("Shake"));
  animator.ResetTrigger("Shake");
  animator.ResetTrigger("Never");
  EXPECT_FALSE(animator.isTriggerSet("Shake"));
  EXPECT_EQ(animator.triggerCount("Shake"), 2);
  EXPECT_FALSE(animator.isTriggerSet("Never"));
  EXPECT_EQ(animator.triggerCount("Never"), 0);
}

TEST_F(AnimatorTest, DisabledAnimatorKeepsItsStateAndPlayStillSwitchesIt) {
  animator.Play("Open");
  animator.setEnabled(false);
  engine.runFrame(1.0 / 60);
  EXPECT_EQ(animator.state(), "Open");
  animator.Play("Closed");
  EXPECT_EQ(animator.state(), "Closed");
  EXPECT_FALSE(animator.enabled());
}

// With time scale 0, three frames of 0.1 leave the state time at 0. With unscaledTime the same
// three frames add up to 0.3.
TEST_F(AnimatorTest, AStoppedGameStandsClipsStillUnlessTheyRunOnRealTime) {
  animator.clips["Show"] = AnimationClip{};
  animator.Play("Show");
  engine.time().setTimeScale(0);
  for (int i = 0; i < 3; ++i) engine.runFrame(0.1);
  EXPECT_FLOAT_EQ(animator.stateTime(), 0);
  animator.unscaledTime = true;
  for (int i = 0; i < 3; ++i) engine.runFrame(0.1);
  EXPECT_NEAR(animator.stateTime(), 0.3f, 1e-5);
}

TEST(EasingTest, EveryEasingRunsFromStartToEndAndBendsAsNamed) {
  struct Case {
    Easing easing;
    // For example, inCubic gives 0.5 cubed = 0.125 and outCubic its mirror, 1 - 0.125 = 0.875.
    // Step stays at 0 until the end, and outBack is already past 1 because it overshoots before
    // settling.
    float half;  // the fraction done half-way
  };
  const Case cases[] = {
      {Easing::linear, 0.5f},     {Easing::step, 0},          {Easing::inQuad, 0.25f},
      {Easing::outQuad, 0.75f},   {Easing::inOutQuad, 0.5f},  {Easing::inCubic, 0.125f},
      {Easing::outCubic, 0.875f}, {Easing::inOutCubic, 0.5f}, {Easing::outBack, 1.0876975f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.easing));
    EXPECT_FLOAT_EQ(ease(c.easing, 0), 0);
    EXPECT_NEAR(ease(c.easing, 1), 1, 1e-6);
    EXPECT_NEAR(ease(c.easing, 0.5f), c.half, 1e-6);
    EXPECT_NEAR(ease(c.easing, 2), 1, 1e-6) << "past the end holds the end";
  }
}

TEST(AnimationTrackTest, SamplesHoldTheEndsAndWidenShortValues) {
  AnimationTrack track;
  track.property = AnimatedProperty::scale;
  // Each key is a time, its numbers with how many of them count, and an easing. Time 1 is half-way
  // between the keys: (2, 2, 2) and (4, 6, 1) meet at (3, 4, 1.5).
  track.keys = {{0.5f, {{2, 0, 0, 0}, 1}, Easing::linear}, {1.5f, {{4, 6, 0, 0}, 2}, Easing::linear}};
  EXPECT_EQ(track.sample(0), glm::vec4(2, 2, 2, 0)) << "one number scales every axis";
  EXPECT_EQ(track.sample(1), glm::vec4(3, 4, 1.5f, 0));
  EXPECT_EQ(track.sample(9), glm::vec4(4, 6, 1, 0)) << "a missing axis keeps its size";
  track.property = AnimatedProperty::color;
  track.keys = {{0, {{1, 0, 0, 0}, 3}, Easing::linear}};
  EXPECT_EQ(track.sample(0), glm::vec4(1, 0, 0, 1)) << "three numbers are an opaque colour";
  // A colour track without keys still gives a value, opaque black.
  track.keys.clear();
  EXPECT_EQ(track.sample(0), glm::vec4(0, 0, 0, 1));
}

TEST(AnimationClipTest, AKeyValueIsANumberOrOneToFourNumbers) {
  Engine engine;
  EngineContext context(engine);
  AnimatedValue value;
  EXPECT_TRUE(Codec<AnimatedValue>::read(Json(0.5), value, context));
  EXPECT_EQ(value.count, 1);
  EXPECT_TRUE(Codec<AnimatedValue>::read(Json::array({1, 0, 0, 0.5}), value, context));
  EXPECT_EQ(value.count, 4);
  // An empty list, five numbers, text, a list with text in it, and a number too large for a float
  // are all refused.
  for (const Json& bad : {Json::array(), Json::array({1, 2, 3, 4, 5}), Json("red"), Json::array({1, "x"}), Json(1e300)}) {
    EXPECT_FALSE(Codec<AnimatedValue>::read(bad, value, context)) << bad.dump();
  }
  AnimationClip clip;
  clip.tracks = {{"", AnimatedProperty::alpha, {{0, {}, Easing::linear}, {0.75f, {}, Easing::linear}}}};
  EXPECT_FLOAT_EQ(clip.length(), 0.75f) << "without a duration, the last key ends the clip";
  clip.duration = 2;
  EXPECT_FLOAT_EQ(clip.length(), 2);
}

}  // namespace
}  // namespace esc
