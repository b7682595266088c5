/*
 * Checks how TouchGestures turns the fingers of each frame into a stick, a look motion, held
 * buttons and taps. Each step() passes one frame's touches, its duration and claimAt(), which
 * decides by landing position what a finger is for. A finger keeps that role until it lifts, is
 * cancelled or drops out of the list, so a test must list every finger that is still down in each
 * step. The readings describe the latest step.
 */
#include "platform/input/TouchGestures.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <vector>

namespace esc {
namespace {

using Role = TouchGestures::Role;

// The left half of a 1000-pixel-wide screen is the stick's; a button sits at the top right;
// anything else looks.
TouchGestures::Claim claimAt(glm::vec2 at) {
  // The button lies within the looking half and the menu corner within the stick's half, so both
  // must be tested before the halves are split. An empty claim gives the finger no role.
  if (at.x > 900 && at.y > 400) return {Role::Button, 1};
  if (at.x < 50 && at.y < 50) return {};  // a menu's button
  return at.x < 500 ? TouchGestures::Claim{Role::Stick} : TouchGestures::Claim{Role::Look};
}

Touch touch(int finger, TouchPhase phase, glm::vec2 at, glm::vec2 delta = {0, 0}) {
  // The last field is the position before this frame's motion, which for a finger that moved
  // earlier is not where it landed.
  return {finger, phase, at, delta, at - delta};
}

class Gestures : public ::testing::Test {
protected:
  // The stick's radius is 100 pixels, the dead zone a fifth of it, and a look is half the finger's
  // motion in pixels.
  Gestures() { gestures.settings = {100, 0.2f, 0.5f}; }
  void step(std::vector<Touch> touches, float seconds = 0.1f) { gestures.step(touches, seconds, claimAt); }
  TouchGestures gestures;
};

TEST_F(Gestures, TheStickReadsTheFingerFromWhereItLanded) {
  // The stick's strength is rescaled to start from 0 at the edge of the dead zone: 60 pixels out
  // gives (60 - 20) / (100 - 20) = 0.5. The slanting finger is off by (60, 80), 100 pixels in
  // length, so it gives full strength in that direction.
  struct Case {
    glm::vec2 finger;
    glm::vec2 move;
  };
  // Landed at (200, 200); the dead zone reaches 20 pixels, the rim 100.
  const Case cases[] = {
      {{200, 200}, {0, 0}},     {{215, 200}, {0, 0}},      // within the dead zone
      {{260, 200}, {0.5f, 0}},  {{300, 200}, {1, 0}},      // half way out, and at the rim
      {{260, 280}, {0.6f, 0.8f}},                          // at the rim, slanting
      {{200, 500}, {0, 1}},     {{100, 200}, {-1, 0}},     // beyond the rim: full, no more
  };
  for (const Case& c : cases) {
    // Lets go of the finger left down by the case before, so that finger 1 can land afresh.
    gestures.release();
    step({touch(1, TouchPhase::Began, {200, 200})});
    step({touch(1, TouchPhase::Moved, c.finger)});
    EXPECT_NEAR(gestures.move().x, c.move.x, 1e-5f) << c.finger.x << " " << c.finger.y;
    EXPECT_NEAR(gestures.move().y, c.move.y, 1e-5f) << c.finger.x << " " << c.finger.y;
  }
}

TEST_F(Gestures, TheKnobStaysWithinTheRadius) {
  step({touch(1, TouchPhase::Began, {200, 200})});
  // The finger is 300 pixels from the centre. The knob is an offset from that centre, cut to the
  // radius, and the centre itself does not follow the finger.
  step({touch(1, TouchPhase::Moved, {200, 500})});
  EXPECT_TRUE(gestures.stickHeld());
  EXPECT_EQ(gestures.stickCentre(), glm::vec2(200, 200));
  EXPECT_NEAR(gestures.knob().y, 100, 1e-4f);
  step({touch(1, TouchPhase::Ended, {200, 500})});
  EXPECT_FALSE(gestures.stickHeld());
  EXPECT_EQ(gestures.move(), glm::vec2(0));
  EXPECT_EQ(gestures.knob(), glm::vec2(0));
}

TEST_F(Gestures, LookingIsTheDragOfTheLookingFingerThisFrame) {
  step({touch(1, TouchPhase::Began, {700, 200})});
  EXPECT_EQ(gestures.look(), glm::vec2(0));
  step({touch(1, TouchPhase::Moved, {720, 190}, {20, -10})});
  // The motion (20, -10) times the factor 0.5.
  EXPECT_EQ(gestures.look(), glm::vec2(10, -5));
  step({touch(1, TouchPhase::Stationary, {720, 190})});
  // The look is replaced in each step, so a finger at rest must not repeat its last motion.
  EXPECT_EQ(gestures.look(), glm::vec2(0));
  step({touch(1, TouchPhase::Ended, {724, 190}, {4, 0})});
  EXPECT_EQ(gestures.look(), glm::vec2(2, 0)) << "the last motion before the lift counts";
  step({});
  EXPECT_EQ(gestures.look(), glm::vec2(0));
}

TEST_F(Gestures, FingersKeepTheirRolesAndASecondForATakenRoleDoesNothing) {
  step({touch(1, TouchPhase::Began, {200, 200}), touch(2, TouchPhase::Began, {700, 200})});
  // Finger 3 lands on the stick's zone too, finger 4 on the free part: both are spare.
  step({touch(1, TouchPhase::Moved, {260, 200}, {60, 0}), touch(2, TouchPhase::Moved, {710, 200}, {10, 0}),
        touch(3, TouchPhase::Began, {100, 100}), touch(4, TouchPhase::Began, {800, 100})});
  step({touch(1, TouchPhase::Stationary, {260, 200}), touch(2, TouchPhase::Stationary, {710, 200}),
        touch(3, TouchPhase::Moved, {400, 100}, {300, 0}), touch(4, TouchPhase::Moved, {900, 100}, {100, 0})});
  // Finger 1 is still 60 pixels from its landing point, so finger 3 has not moved the stick.
  EXPECT_NEAR(gestures.move().x, 0.5f, 1e-5f);
  EXPECT_EQ(gestures.look(), glm::vec2(0)) << "only the first looking finger looks";
  // The looking finger drags across into the stick's zone: it still looks.
  step({touch(1, TouchPhase::Stationary, {260, 200}), touch(2, TouchPhase::Moved, {300, 200}, {-410, 0})});
  // Half of -410. The role was settled on landing and is not asked for again at the new position.
  EXPECT_EQ(gestures.look(), glm::vec2(-205, 0));
  EXPECT_NEAR(gestures.move().x, 0.5f, 1e-5f);
}

TEST_F(Gestures, AButtonIsHeldUntilItsFingerLiftsWhereverItSlides) {
  step({touch(5, TouchPhase::Began, {950, 450})});
  // The index is the number that claimAt() returned with the button role.
  EXPECT_TRUE(gestures.held(1));
  EXPECT_FALSE(gestures.held(0));
  step({touch(5, TouchPhase::Moved, {600, 100}, {-350, -350})});
  EXPECT_TRUE(gestures.held(1));
  EXPECT_EQ(gestures.look(), glm::vec2(0)) << "a button's finger does not look";
  step({touch(5, TouchPhase::Ended, {600, 100})});
  EXPECT_FALSE(gestures.held(1));
  // An index past the end must give false instead of reading beyond the buttons.
  EXPECT_FALSE(gestures.held(TouchGestures::maxButtons)) << "past the last button: never held";
}

TEST_F(Gestures, AFingerLandingOnAMenuTakesNothing) {
  step({touch(1, TouchPhase::Began, {20, 20})});
  // Sliding into the stick's half gives the finger no role, because roles are handed out on
  // landing only.
  step({touch(1, TouchPhase::Moved, {300, 300}, {280, 280})});
  EXPECT_FALSE(gestures.stickHeld());
  EXPECT_EQ(gestures.look(), glm::vec2(0));
}

TEST_F(Gestures, FingersThatVanishWithoutLiftingLetGo) {
  step({touch(1, TouchPhase::Began, {200, 200}), touch(2, TouchPhase::Began, {950, 450})});
  step({touch(1, TouchPhase::Moved, {300, 200}, {100, 0}), touch(2, TouchPhase::Stationary, {950, 450})});
  EXPECT_TRUE(gestures.stickHeld());
  // No Ended or Canceled arrives for either finger; their absence from the list is enough to free
  // the stick and the button.
  step({});
  EXPECT_FALSE(gestures.stickHeld());
  EXPECT_FALSE(gestures.held(1));
  EXPECT_EQ(gestures.move(), glm::vec2(0));
}

TEST_F(Gestures, AQuickLiftOfTheLookingFingerThatBarelyMovedIsATap) {
  struct Case {
    const char* what;
    float seconds;  // between landing and lifting
    glm::vec2 lift;
    TouchPhase phase;
    bool tapped;
  };
  // Landed at (700, 200); a tap lifts within 0.25 s and 8 pixels.
  const Case cases[] = {
      {"quick and still", 0.2f, {700, 200}, TouchPhase::Ended, true},
      {"quick, slightly off", 0.2f, {705, 205}, TouchPhase::Ended, true},
      {"quick but dragged", 0.2f, {720, 200}, TouchPhase::Ended, false},
      {"still but held", 0.4f, {700, 200}, TouchPhase::Ended, false},
      {"taken away by the system", 0.1f, {700, 200}, TouchPhase::Canceled, false},
  };
  // The lift at (705, 205) is about 7.07 pixels away, just within reach, while the one at (720,
  // 200) is 20 away. Both limits are set here so that the cases do not depend on the defaults.
  gestures.settings.tapSeconds = 0.25f;
  gestures.settings.tapReach = 8;
  for (const Case& c : cases) {
    step({touch(1, TouchPhase::Began, {700, 200})}, 0.016f);
    // The time is split over two steps, so it has to be summed across frames: the held case takes
    // 0.2 + 0.2 = 0.4 s, although each step alone is under the limit.
    step({touch(1, TouchPhase::Stationary, {700, 200})}, c.seconds / 2);
    EXPECT_FALSE(gestures.tapped()) << c.what;
    step({{1, c.phase, c.lift, c.lift - glm::vec2(700, 200), {700, 200}}}, c.seconds / 2);
    EXPECT_EQ(gestures.tapped(), c.tapped) << c.what;
    step({}, 0.016f);
    EXPECT_FALSE(gestures.tapped()) << c.what << ": for one frame only";
  }
}

TEST_F(Gestures, ADragThatComesBackIsNoTap) {
  step({touch(1, TouchPhase::Began, {700, 200})}, 0.016f);
  // The finger lifts where it landed after a short time, so comparing the two end points would
  // report a tap. The 60 pixels covered in between must count against it.
  step({touch(1, TouchPhase::Moved, {760, 200}, {60, 0})}, 0.05f);
  step({touch(1, TouchPhase::Ended, {700, 200}, {-60, 0})}, 0.05f);
  EXPECT_FALSE(gestures.tapped());
}

TEST_F(Gestures, TheStickAndTheButtonsNeverTap) {
  // Both fingers lift in place after one short step, which leaves their roles as the reason that
  // no tap is reported.
  step({touch(1, TouchPhase::Began, {200, 200}), touch(2, TouchPhase::Began, {950, 450})});
  step({touch(1, TouchPhase::Ended, {200, 200}), touch(2, TouchPhase::Ended, {950, 450})});
  EXPECT_FALSE(gestures.tapped());
}

}  // namespace
}  // namespace esc
