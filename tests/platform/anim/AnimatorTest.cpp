#include "platform/anim/Animator.h"
#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"

#include <gtest/gtest.h>

namespace esc {
namespace {

class AnimatorTest : public ::testing::Test {
protected:
  Json stateField() const { return animator.type().field("state")->get(animator); }

  Engine engine;
  GameObject& object = engine.createObject("Door");
  Animator& animator = object.addComponent<Animator>();
};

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

}  // namespace
}  // namespace esc
