/*
 * Checks how transforms place objects in a hierarchy: conversion between local and world values,
 * Euler angles, reparenting, sibling order, activation and the placement stamp. Most tests share a
 * parent that is moved, turned and scaled at once, so a step left out or done in the wrong order
 * gives a different number. Results pass through comparison helpers that allow for rounding and
 * for the several ways of writing one rotation. The engine owns the objects, and the tests hold
 * only references into it.
 */
#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/gtx/string_cast.hpp>

namespace esc {
namespace {

// The largest difference allowed in each component, not in the length of the difference.
constexpr float tolerance = 1e-4f;

::testing::AssertionResult near(const glm::vec3& actual, const glm::vec3& expected) {
  // A NaN component compares false here and so counts as a failure.
  if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), glm::vec3(tolerance)))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << glm::to_string(actual) << " is not " << glm::to_string(expected);
}

// Angles compared on the circle, so that 359.99999 matches 0.
::testing::AssertionResult sameAngles(const glm::vec3& actual, const glm::vec3& expected) {
  for (int i = 0; i < 3; ++i) {
    // Whole turns drop out first, then the shorter way round is taken: 359 against 1 gives d =
    // 358, and 360 - 358 leaves a difference of 2.
    const float d = std::fmod(std::abs(actual[i] - expected[i]), 360.0f);
    if (std::min(d, 360.0f - d) > 1e-2f) {
      return ::testing::AssertionFailure() << glm::to_string(actual) << " is not " << glm::to_string(expected);
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult sameRotation(const glm::quat& actual, const glm::quat& expected) {
  // A unit quaternion and its negation are the same rotation, so a dot product of 1 or of -1 is a
  // match. Both arguments have to be of unit length for this to hold.
  if (std::abs(std::abs(glm::dot(actual, expected)) - 1) < 1e-5f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << glm::to_string(actual) << " is not " << glm::to_string(expected);
}

// Counts the enable and disable calls, so a test can tell one change of state from repeated
// notifications.
class Toggles : public Component {
public:
  static constexpr std::string_view typeName = "TransformToggles";
  void onEnable() override { ++enables; }
  void onDisable() override { ++disables; }
  int enables = 0;
  int disables = 0;
};

// A parent at (1, 0, 0), turned 90 degrees about y and scaled by 2: its x axis points to -z.
class TransformTest : public ::testing::Test {
protected:
  // The parent is a root, so the world position and angles set here are its local ones as well.
  void SetUp() override {
    parent.transform().setPosition({1, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    parent.transform().setLocalScale({2, 2, 2});
  }

  Transform& parentT() { return parent.transform(); }

  Engine engine;
  // Has to follow engine, because members are initialised in order of declaration and this one is
  // created by it.
  GameObject& parent = engine.createObject("Parent");
};

TEST_F(TransformTest, WorldPlacementThroughARotatedScaledParent) {
  Transform& child = engine.createObject("Child", &parentT()).transform();
  child.setLocalPosition({1, 0, 0});
  child.setLocalEulerAngles({0, 0, 30});
  // Scale, then turn, then move: (1, 0, 0) becomes (2, 0, 0), turns to (0, 0, -2), and the
  // parent's position makes it (1, 0, -2).
  EXPECT_TRUE(near(child.position(), {1, 0, -2}));
  EXPECT_TRUE(sameAngles(child.eulerAngles(), {0, 90, 30}));
  EXPECT_TRUE(near(child.lossyScale(), {2, 2, 2}));

  // The same steps undone: (3, 0, 0) less the parent's position is (2, 0, 0), turning back gives
  // (0, 0, 2), and halving gives (0, 0, 1).
  child.setPosition({3, 0, 0});
  EXPECT_TRUE(near(child.localPosition(), {0, 0, 1}));
  child.setPosition({1, 4, 0});
  EXPECT_TRUE(near(child.localPosition(), {0, 2, 0}));
  // A world angle of 0 under a parent turned by 90 needs a local turn of -90, which is reported as
  // 270.
  child.setEulerAngles({0, 0, 0});
  EXPECT_TRUE(sameAngles(child.localEulerAngles(), {0, 270, 0}));
}

TEST_F(TransformTest, PointsAndDirections) {
  // (0, 0, 1) doubles to (0, 0, 2), turns to (2, 0, 0) and moves to (3, 0, 0).
  EXPECT_TRUE(near(parentT().transformPoint({0, 0, 1}), {3, 0, 0}));
  EXPECT_TRUE(near(parentT().inverseTransformPoint({3, 0, 0}), {0, 0, 1}));
  // Directions turn but are neither scaled nor moved.
  EXPECT_TRUE(near(parentT().transformDirection({0, 0, 1}), {1, 0, 0}));
  // Forward is the local +z axis and right the local +x axis, both seen from the world and still
  // of length 1 despite the scale of 2.
  EXPECT_TRUE(near(parentT().forward(), {1, 0, 0}));
  EXPECT_TRUE(near(parentT().right(), {0, 0, -1}));
  EXPECT_TRUE(near(parentT().inverseTransformDirection({1, 0, 0}), {0, 0, 1}));
}

// Angles in degrees: what is set, and what must be read back.
struct EulerCase {
  glm::vec3 in;
  glm::vec3 out;
};

TEST(EulerAngles, RoundTripInDegreesEachInRange) {
  // Angles outside the range are brought into it: 370 - 360 = 10, 740 - 720 = 20 and -350 + 360 =
  // 10. At x = 90 or 270 the turns about y and z share one axis, so just their combination
  // survives and z reads 0: at 270 they add, 40 + 20 = 60, and at 90 they subtract, 40 - 20 = 20.
  const EulerCase cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{10, 20, 30}, {10, 20, 30}},
      {{-10, -20, -30}, {350, 340, 330}},
      {{370, 740, -350}, {10, 20, 10}},
      {{45, 180, 270}, {45, 180, 270}},
      {{89, 10, 20}, {89, 10, 20}},
      {{300, 200, 100}, {300, 200, 100}},
      // Past straight down the same rotation comes back as its other spelling.
      {{120, 0, 0}, {60, 180, 180}},
      // Looking straight down and straight up: z folds into y.
      {{90, 30, 0}, {90, 30, 0}},
      {{270, 30, 0}, {270, 30, 0}},
      {{270, 40, 20}, {270, 60, 0}},
      {{90, 40, 20}, {90, 20, 0}},
  };
  Engine engine;
  Transform& t = engine.createObject("O").transform();
  for (const EulerCase& c : cases) {
    SCOPED_TRACE(glm::to_string(c.in));
    t.setEulerAngles(c.in);
    const glm::vec3 out = t.eulerAngles();
    EXPECT_TRUE(sameAngles(out, c.out));
    // sameAngles() would accept 360 or -10 in place of 0 or 350, so the range needs checks of its
    // own.
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(out[i], 0.0f);
      EXPECT_LT(out[i], 360.0f);
      // Negative zero passes the >= 0 check above, and only its sign bit gives it away.
      EXPECT_FALSE(std::signbit(out[i])) << "negative zero in " << glm::to_string(out);
    }
    // Taken before the angles read back are set again, so that the two rotations can be compared.
    // This catches angles that look plausible but describe another rotation.
    const glm::quat back = t.rotation();
    t.setEulerAngles(out);
    EXPECT_TRUE(sameRotation(t.rotation(), back));
  }
}

TEST(EulerAngles, AppliedAboutZThenXThenY) {
  Engine engine;
  Transform& t = engine.createObject("O").transform();
  // 270 degrees about x is a quarter turn backwards, which takes +z to +y.
  t.setEulerAngles({270, 0, 0});
  EXPECT_TRUE(near(t.forward(), {0, 1, 0}));  // looking straight up
  t.setEulerAngles({0, 90, 0});
  EXPECT_TRUE(near(t.forward(), {1, 0, 0}));
  // The turn about z is applied first, so it is the rightmost factor.
  t.setEulerAngles({90, 90, 90});
  const glm::quat expected = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)) *
                             glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)) *
                             glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
  EXPECT_TRUE(sameRotation(t.rotation(), expected));
}

TEST_F(TransformTest, SetParentKeepsTheWorldPlacement) {
  Transform& object = engine.createObject("O").transform();
  object.setPosition({3, 0, 0});
  object.setEulerAngles({0, 30, 0});
  // Keeping the world placement is the default, so the local values are recomputed: the position
  // becomes (0, 0, 1), and a world scale of 1 under a parent scale of 2 becomes 0.5.
  object.setParent(&parentT());
  EXPECT_EQ(object.parent(), &parentT());
  EXPECT_TRUE(near(object.position(), {3, 0, 0}));
  EXPECT_TRUE(sameAngles(object.eulerAngles(), {0, 30, 0}));
  EXPECT_TRUE(near(object.lossyScale(), {1, 1, 1}));
  EXPECT_TRUE(near(object.localPosition(), {0, 0, 1}));
  EXPECT_TRUE(near(object.localScale(), {0.5f, 0.5f, 0.5f}));

  object.detachFromParent();
  EXPECT_EQ(object.parent(), nullptr);
  EXPECT_TRUE(near(object.position(), {3, 0, 0}));
  EXPECT_TRUE(near(object.localScale(), {1, 1, 1}));
  EXPECT_EQ(parentT().childCount(), 0u);
  // A detached object joins the roots of the active scene at the end, here behind the parent.
  EXPECT_EQ(engine.activeScene().roots().back(), &object.gameObject());
}

TEST_F(TransformTest, SetParentWithoutKeepingTheWorldKeepsTheLocalPlacement) {
  Transform& object = engine.createObject("O").transform();
  object.setPosition({0, 0, 1});
  // With false the local values stay and the object moves in the world: (0, 0, 1) now lands on (3,
  // 0, 0).
  object.setParent(&parentT(), false);
  EXPECT_TRUE(near(object.localPosition(), {0, 0, 1}));
  EXPECT_TRUE(near(object.position(), {3, 0, 0}));
  EXPECT_TRUE(near(object.localScale(), {1, 1, 1}));
}

TEST_F(TransformTest, SiblingOrder) {
  Transform& a = engine.createObject("A", &parentT()).transform();
  Transform& b = engine.createObject("B", &parentT()).transform();
  Transform& c = engine.createObject("C", &parentT()).transform();
  EXPECT_EQ(parentT().firstChild(), &a);
  // A new child goes to the end, so the third one has index 2.
  EXPECT_EQ(c.siblingIndex(), 2u);

  c.setAsFirstSibling();
  EXPECT_EQ(parentT().children(), (Transform::ChildList{&c, &a, &b}));
  c.setAsLastSibling();
  EXPECT_EQ(parentT().children(), (Transform::ChildList{&a, &b, &c}));
  // The index is the place the child has afterwards: with a taken out, b and c remain, and putting
  // a at 1 gives b, a, c.
  a.setSiblingIndex(1);
  EXPECT_EQ(parentT().children(), (Transform::ChildList{&b, &a, &c}));
  // Three children have the indices 0 to 2, and one past the end gives null rather than a failure.
  EXPECT_EQ(parentT().child(3), nullptr);

  // Root objects have an order of their own.
  GameObject& second = engine.createObject("Second");
  EXPECT_EQ(second.transform().siblingIndex(), 1u);
  second.transform().setAsFirstSibling();
  EXPECT_EQ(engine.activeScene().roots().front(), &second);
  // Moving another root to the front pushed the parent from index 0 to 1.
  EXPECT_EQ(parentT().siblingIndex(), 1u);
}

TEST_F(TransformTest, FindAndIsChildOf) {
  Transform& child = engine.createObject("Child", &parentT()).transform();
  Transform& grandchild = engine.createObject("Grand", &child).transform();
  Transform& other = engine.createObject("Other").transform();
  // The path is followed one level at a time from this transform's children, so a bare "Grand" is
  // not found although it lies deeper down.
  EXPECT_EQ(parentT().find("Child/Grand"), &grandchild);
  EXPECT_EQ(parentT().find("Grand"), nullptr);
  // From the engine the path starts with the name of the root object.
  EXPECT_EQ(engine.find("Parent/Child/Grand"), &grandchild.gameObject());
  EXPECT_EQ(&grandchild.root(), &parentT());

  EXPECT_TRUE(grandchild.isChildOf(parentT()));
  // A transform counts as a child of itself, so a caller that wants strict descent has to exclude
  // that case.
  EXPECT_TRUE(child.isChildOf(child));
  EXPECT_FALSE(parentT().isChildOf(child));
  EXPECT_FALSE(other.isChildOf(parentT()));
}

TEST_F(TransformTest, RefusesToParentAnObjectUnderItsOwnChild) {
  Transform& child = engine.createObject("Child", &parentT()).transform();
  Transform& grandchild = engine.createObject("Grand", &child).transform();
  // The targets are two levels down, one level down and the transform itself, each of which would
  // close a loop. Every refusal must leave the hierarchy as it was, since the next round starts
  // from it.
  for (Transform* target : {&grandchild, &child, &parentT()}) {
    SCOPED_TRACE(target->gameObject().name());
    // Emptied in each round, so that the count below covers this one refusal.
    engine.log().clear();
    parentT().setParent(target);
    // Stops the test on a mismatch, because the next lines index the first entry.
    ASSERT_EQ(engine.log().lines().size(), 1u);
    EXPECT_EQ(engine.log().lines()[0].level, LogLevel::Error);
    EXPECT_NE(engine.log().lines()[0].text.find("\"Parent\""), std::string::npos);
    EXPECT_EQ(parentT().parent(), nullptr);
    EXPECT_EQ(child.parent(), &parentT());
    EXPECT_EQ(grandchild.parent(), &child);
    EXPECT_EQ(engine.activeScene().roots(), (std::vector<GameObject*>{&parent}));
    EXPECT_TRUE(near(parentT().position(), {1, 0, 0}));
  }
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDeactivatesAndBack) {
  GameObject& hidden = engine.createObject("Hidden");
  hidden.setActive(false);
  GameObject& object = engine.createObject("O");
  Toggles& toggles = object.addComponent<Toggles>();
  ASSERT_EQ(toggles.enables, 1);

  // The object's own flag stays true and only its state in the hierarchy changes, which is enough
  // to disable its components.
  object.transform().setParent(&hidden.transform());
  EXPECT_TRUE(object.activeSelf());
  EXPECT_FALSE(object.activeInHierarchy());
  EXPECT_EQ(toggles.disables, 1);

  // Under an active parent the object comes back without setActive() being called on it. The
  // enables go from 1 to 2, and the single disable shows that there was no extra switching on the
  // way.
  object.transform().setParent(&parentT());
  EXPECT_TRUE(object.activeInHierarchy());
  EXPECT_EQ(toggles.enables, 2);
  EXPECT_EQ(toggles.disables, 1);
}

// What keeps a copy of a world placement (the physics world) trusts the stamp: every change that
// can move a transform in the world grows it, and nothing else does.
TEST_F(TransformTest, ThePlacementStampGrowsWithEveryChangeThatCanMoveIt) {
  Transform& child = engine.createObject("Child", &parentT()).transform();
  Transform& grandchild = engine.createObject("Grand", &child).transform();
  Transform& other = engine.createObject("Other").transform();
  // A named change, stored as a function so that it runs between two readings of the stamp.
  struct Case {
    const char* change;
    std::function<void()> apply;
  };
  // The changes run in this order on the same objects and build on each other. The move of other
  // counts only because the step before it made other the parent, and the final step leaves
  // grandchild without one.
  const Case moves[] = {
      {"local position", [&] { grandchild.setLocalPosition({0, 1, 0}); }},
      {"local rotation", [&] { grandchild.setLocalRotation(glm::angleAxis(0.5f, glm::vec3(0, 1, 0))); }},
      {"local euler angles", [&] { grandchild.setLocalEulerAngles({10, 0, 0}); }},
      {"local scale", [&] { grandchild.setLocalScale({3, 3, 3}); }},
      {"world position", [&] { grandchild.setPosition({4, 0, 0}); }},
      {"world rotation", [&] { grandchild.setEulerAngles({0, 45, 0}); }},
      {"a turn", [&] { grandchild.rotate({0, 0, 30}); }},
      {"a translation", [&] { grandchild.translate({0, 0, 1}); }},
      {"a parent's move", [&] { child.setLocalPosition({0, 0, 2}); }},
      {"the root's scale", [&] { parentT().setLocalScale({1, 1, 1}); }},
      {"a new parent", [&] { grandchild.setParent(&other); }},
      {"a new parent's move", [&] { other.setPosition({0, 5, 0}); }},
      {"back to a root", [&] { grandchild.setParent(nullptr, false); }},
  };
  for (const Case& move : moves) {
    SCOPED_TRACE(move.change);
    const std::uint64_t before = grandchild.placementStamp();
    move.apply();
    // Only growth is promised, not its size, so a holder of a copy should compare stamps and not
    // count steps.
    EXPECT_GT(grandchild.placementStamp(), before);
  }

  const std::uint64_t settled = grandchild.placementStamp();
  (void)grandchild.position();
  (void)grandchild.localToWorldMatrix();
  child.setLocalPosition({7, 0, 0});  // no longer above it
  engine.createObject("Sibling").transform().setPosition({1, 1, 1});
  // As a root by now, it changes places among the roots, which alters the order but not the
  // placement.
  grandchild.setAsFirstSibling();
  EXPECT_EQ(grandchild.placementStamp(), settled);
}

}  // namespace
}  // namespace esc
