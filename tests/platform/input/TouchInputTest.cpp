/*
 * Checks touches and driven input on Input. Touch events fed between frames are latched by
 * beginFrame(), which shows each finger in one phase per frame and drops it in the frame after its
 * end. Driven keys and axes work the other way: they are set after beginFrame(), act at once and
 * last for that frame only, so a caller has to repeat them. Both meet the keyboard and mouse in
 * the same readings, and the tests fix which of them wins.
 */
#include "platform/input/Input.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace esc {
namespace {

constexpr float dt = 1.0f / 60;

struct Fed {
  int finger;
  TouchPhase phase;
  glm::vec2 at;
};

// One touch as a frame shows it: finger, phase, position, motion.
struct Seen {
  int finger;
  TouchPhase phase;
  glm::vec2 at;
  glm::vec2 delta;
  friend bool operator==(const Seen&, const Seen&) = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& s) {
  return out << "{finger " << s.finger << ", phase " << static_cast<int>(s.phase) << ", at " << s.at.x << " " << s.at.y
             << ", delta " << s.delta.x << " " << s.delta.y << "}";
}

// Both lists hold one entry per frame and must be equally long, since the loop uses one index for
// both. An empty entry means nothing fed, or no finger shown.
struct TouchCase {
  const char* name;
  std::vector<std::vector<Fed>> feeds;  // before each frame
  std::vector<std::vector<Seen>> seen;  // in each frame
};

constexpr auto B = TouchPhase::Began;
constexpr auto M = TouchPhase::Moved;
constexpr auto S = TouchPhase::Stationary;
constexpr auto E = TouchPhase::Ended;
constexpr auto C = TouchPhase::Canceled;

TEST(InputTouches, LatchEachFrame) {
  // In the tap case landing and lift arrive before the same frame. The first frame shows Began,
  // already at the lift's position and without motion, and Ended waits for the next, so that a
  // reader sees both phases. In the case of two fingers the order follows the landings, even where
  // finger 7's event is fed before finger 2's.
  const TouchCase cases[] = {
      {"land, move, rest, lift",
       {{{1, B, {10, 20}}}, {{1, M, {15, 20}}}, {}, {{1, E, {15, 22}}}, {}},
       {{{1, B, {10, 20}, {0, 0}}},
        {{1, M, {15, 20}, {5, 0}}},
        {{1, S, {15, 20}, {0, 0}}},
        {{1, E, {15, 22}, {0, 2}}},
        {}}},
      {"a tap between frames lands in one and lifts in the next",
       {{{4, B, {5, 5}}, {4, E, {6, 5}}}, {}, {}},
       {{{4, B, {6, 5}, {0, 0}}}, {{4, E, {6, 5}, {0, 0}}}, {}}},
      {"two fingers keep the order they landed in",
       {{{2, B, {1, 1}}}, {{7, B, {9, 9}}, {2, M, {2, 1}}}, {{2, E, {2, 1}}}, {}},
       {{{2, B, {1, 1}, {0, 0}}},
        {{2, M, {2, 1}, {1, 0}}, {7, B, {9, 9}, {0, 0}}},
        {{2, E, {2, 1}, {0, 0}}, {7, S, {9, 9}, {0, 0}}},
        {{7, S, {9, 9}, {0, 0}}}}},
      {"moves and lifts of a finger that is not down are ignored",
       {{{3, M, {1, 1}}, {3, E, {1, 1}}}, {}}, {{}, {}}},
      {"the system takes a finger away",
       {{{1, B, {1, 1}}}, {{1, C, {3, 1}}}, {}}, {{{1, B, {1, 1}, {0, 0}}}, {{1, C, {3, 1}, {2, 0}}}, {}}},
      {"moves after the lift are ignored",
       {{{1, B, {1, 1}}}, {{1, E, {2, 1}}, {1, M, {8, 8}}}},
       {{{1, B, {1, 1}, {0, 0}}}, {{1, E, {2, 1}, {1, 0}}}}},
  };
  for (const TouchCase& c : cases) {
    SCOPED_TRACE(c.name);
    Input input;
    for (std::size_t frame = 0; frame < c.feeds.size(); ++frame) {
      for (const Fed& f : c.feeds[frame]) input.feedTouch(f.finger, f.phase, f.at);
      input.beginFrame(dt);
      std::vector<Seen> seen;
      for (const Touch& t : input.touches()) seen.push_back({t.fingerId, t.phase, t.position, t.deltaPosition});
      // Comparing whole lists also checks the number of fingers and their order.
      EXPECT_EQ(seen, c.seen[frame]) << "frame " << frame;
    }
  }
}

TEST(InputTouches, StartPositionStaysWhereTheFingerLanded) {
  Input input;
  input.feedTouch(1, B, {10, 10});
  input.beginFrame(dt);
  input.feedTouch(1, M, {40, 30});
  input.beginFrame(dt);
  ASSERT_EQ(input.touches().size(), 1u);
  EXPECT_EQ(input.touches()[0].startPosition, glm::vec2(10, 10));
}

TEST(InputTouches, AnEleventhFingerIsIgnoredUntilOneLifts) {
  Input input;
  // Fingers 0 to 10 make eleven, so the last one finds every place taken.
  for (int finger = 0; finger < 11; ++finger) input.feedTouch(finger, B, {finger, 0});
  input.beginFrame(dt);
  EXPECT_EQ(input.touches().size(), Input::maxTouches);
  input.feedTouch(0, E, {0, 0});
  input.beginFrame(dt);
  // The first frame still shows finger 0 as Ended and in its place; the second removes it and
  // makes room.
  input.beginFrame(dt);
  // The finger has to land again to be taken in, and it then stands last because it landed last.
  input.feedTouch(10, B, {10, 0});
  input.beginFrame(dt);
  ASSERT_EQ(input.touches().size(), Input::maxTouches);
  EXPECT_EQ(input.touches().back().fingerId, 10);
  EXPECT_EQ(input.touches().back().phase, B);
}

TEST(InputTouches, CancellingTakesEveryFingerAway) {
  Input input;
  input.feedTouch(1, B, {1, 1});
  input.feedTouch(2, B, {2, 2});
  input.beginFrame(dt);
  // Cancelling is latched like other events: the next frame shows both fingers as Canceled, and
  // the one after it shows none.
  input.cancelTouches();
  input.beginFrame(dt);
  ASSERT_EQ(input.touches().size(), 2u);
  EXPECT_EQ(input.touches()[0].phase, C);
  EXPECT_EQ(input.touches()[1].phase, C);
  input.beginFrame(dt);
  EXPECT_TRUE(input.touches().empty());
}

TEST(InputTouches, TouchIsInUseFromAFingerUntilAKeyOrTheMouse) {
  Input input;
  EXPECT_FALSE(input.touchInUse());
  // This state follows the event itself, without waiting for a beginFrame().
  input.feedTouch(1, B, {1, 1});
  EXPECT_TRUE(input.touchInUse());
  input.setKey(KeyCode::W, false);
  EXPECT_TRUE(input.touchInUse()) << "a key let go is no use of the keyboard";
  input.moveMouse({5, 5}, {0, 0});
  EXPECT_TRUE(input.touchInUse()) << "the pointer put somewhere without motion is no use of the mouse";
  input.setKey(KeyCode::Space, true);
  EXPECT_FALSE(input.touchInUse());
  // The key press has already ended touch use, so a new finger restores it before the mouse is
  // tried. Unlike the earlier call, this one carries motion.
  input.feedTouch(2, B, {1, 1});
  input.moveMouse({6, 5}, {1, 0});
  EXPECT_FALSE(input.touchInUse());
}

TEST(InputDriven, AKeyDrivenReadsHeldForThisFrameOnly) {
  Input input;
  input.beginFrame(dt);
  // Driving comes after beginFrame() because it applies to the frame under way.
  input.driveKey(KeyCode::Space);
  EXPECT_TRUE(input.getKey(KeyCode::Space));
  EXPECT_TRUE(input.getKeyDown(KeyCode::Space));
  input.beginFrame(dt);
  // The key was driven in the frame before as well, so it is held on and gives no second press.
  input.driveKey(KeyCode::Space);
  EXPECT_TRUE(input.getKey(KeyCode::Space));
  EXPECT_FALSE(input.getKeyDown(KeyCode::Space)) << "held on from the frame before";
  input.beginFrame(dt);
  // Nothing drove the key in this frame, which counts as its release.
  EXPECT_FALSE(input.getKey(KeyCode::Space));
  EXPECT_TRUE(input.getKeyUp(KeyCode::Space));
}

TEST(InputDriven, AKeyDrivenWhileTheKeyboardHoldsItDoesNotGoDownAgain) {
  Input input;
  input.setKey(KeyCode::Space, true);
  input.beginFrame(dt);
  // The second frame uses up the keyboard's own press, so a press reported below could only come
  // from driveKey().
  input.beginFrame(dt);
  input.driveKey(KeyCode::Space);
  EXPECT_TRUE(input.getKey(KeyCode::Space));
  EXPECT_FALSE(input.getKeyDown(KeyCode::Space));
  input.driveKey(0);
  input.driveKey(KeyCode::Last + 1);  // out of range: nothing
}

TEST(InputDriven, ThePointersButtonIsTheMousesAlone) {
  Input input;
  input.beginFrame(dt);
  // A driven Mouse0 reads as a key, but the pointer functions follow only the button that setKey()
  // reports.
  input.driveKey(KeyCode::Mouse0);
  EXPECT_TRUE(input.getKeyDown(KeyCode::Mouse0));
  EXPECT_FALSE(input.pointerWentDown());
  EXPECT_FALSE(input.pointerHeld());
  input.setKey(KeyCode::Mouse0, true);
  input.beginFrame(dt);
  EXPECT_TRUE(input.pointerWentDown());
  EXPECT_TRUE(input.pointerHeld());
  input.setKey(KeyCode::Mouse0, false);
  input.beginFrame(dt);
  EXPECT_TRUE(input.pointerWentUp());
  EXPECT_FALSE(input.pointerHeld());
}

TEST(InputDriven, AxesAddTheDrivenValueForThisFrame) {
  Input input;
  input.setKey(KeyCode::D, true);
  input.moveMouse({0, 0}, {3, 0});
  // Sixty frames last one second, ample for D to bring the axis to 1. They also use up the motion
  // fed above, so the mouse needs a new one for the frame that is measured.
  for (int i = 0; i < 60; ++i) input.beginFrame(dt);  // D fully held
  input.moveMouse({0, 0}, {3, 0});
  input.beginFrame(dt);
  input.driveAxis("Horizontal", 0.5f);
  input.driveAxis("Vertical", -0.25f);
  input.driveAxis("Mouse X", 2);
  input.driveAxis("Mouse X", 1);
  // The key's 1 plus the driven 0.5 is cut to 1. The mouse axis has no such limit, and its driven
  // values add up: 3 + 2 + 1 = 6.
  EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), 1) << "kept within -1 to 1";
  EXPECT_FLOAT_EQ(input.getAxisRaw("Horizontal"), 1);
  EXPECT_FLOAT_EQ(input.getAxis("Vertical"), -0.25f);
  EXPECT_FLOAT_EQ(input.getAxisRaw("Vertical"), -0.25f);
  EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), 6) << "the mouse's 3 and the drag's 3";
  EXPECT_FLOAT_EQ(input.getAxisRaw("Mouse X"), 6);
  input.setKey(KeyCode::D, false);
  input.beginFrame(dt);
  // A driven value is not smoothed, so it is gone at once instead of gliding back.
  EXPECT_FLOAT_EQ(input.getAxis("Vertical"), 0);
  EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), 0);
}

TEST(InputDriven, AHeldAxisWinsOverWhatIsDriven) {
  Input input;
  input.holdAxis("Vertical", 0.3f);
  input.beginFrame(dt);
  // The driven 1 is neither added to the hold nor put in its place.
  input.driveAxis("Vertical", 1);
  EXPECT_FLOAT_EQ(input.getAxis("Vertical"), 0.3f);
}

}  // namespace
}  // namespace esc
