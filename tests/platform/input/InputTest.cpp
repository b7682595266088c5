/*
 * Checks keyboard, mouse and axis input as a game reads it frame by frame. Tests feed raw events
 * with setKey() and moveMouse(), call beginFrame() to latch them, and then read keys and axes;
 * before that call the events do not show. Axes driven by keys glide at a fixed rate, while mouse
 * axes give the motion of one frame. The last tests cover the engine's use of real time and the
 * mapping between key names and codes.
 */
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"

#include <gtest/gtest.h>

namespace esc {
namespace {

// The key axes move 3 units per second, so each frame of this length moves them by 0.3.
constexpr float dt = 0.1f;

struct Reading {
  bool held;
  bool down;
  bool up;
  friend bool operator==(const Reading&, const Reading&) = default;
};

// GoogleTest prints a failed comparison through this operator; without it the message would show
// raw bytes.
std::ostream& operator<<(std::ostream& out, const Reading& r) {
  return out << "{held " << r.held << ", down " << r.down << ", up " << r.up << "}";
}

// Feeds and readings run in parallel, one entry per frame, so readings must be at least as long as
// feeds. An empty feed is a frame without key changes.
struct LatchCase {
  const char* name;
  // The key changes fed before each frame, in order.
  std::vector<std::vector<bool>> feeds;
  std::vector<Reading> readings;
};

TEST(InputKeys, LatchEachFrame) {
  // A tap that begins and ends between two frames is spread over both: the first reads held and
  // down, the second reads up. A release followed by a press leaves a held key held, with neither
  // edge reported.
  const LatchCase cases[] = {
      {"press, hold, release",
       {{true}, {}, {false}, {}},
       {{true, true, false}, {true, false, false}, {false, false, true}, {false, false, false}}},
      {"tap between frames", {{true, false}, {}, {}}, {{true, true, false}, {false, false, true}, {false, false, false}}},
      {"fed down twice is one press", {{true}, {true}, {}}, {{true, true, false}, {true, false, false}, {true, false, false}}},
      {"released and pressed again between frames stays held", {{true}, {false, true}}, {{true, true, false}, {true, false, false}}},
      {"released while held, then tapped again", {{true}, {false}, {true, false}, {}},
       {{true, true, false}, {false, false, true}, {true, true, false}, {false, false, true}}},
  };
  for (const LatchCase& c : cases) {
    SCOPED_TRACE(c.name);
    Input input;
    for (std::size_t frame = 0; frame < c.feeds.size(); ++frame) {
      for (bool down : c.feeds[frame]) input.setKey(KeyCode::Space, down);
      input.beginFrame(dt);
      const Reading read{input.getKey(KeyCode::Space), input.getKeyDown(KeyCode::Space), input.getKeyUp(KeyCode::Space)};
      EXPECT_EQ(read, c.readings[frame]) << "frame " << frame;
    }
  }
}

TEST(InputKeys, ChangesWaitForTheNextFrame) {
  Input input;
  input.setKey(KeyCode::W, true);
  EXPECT_FALSE(input.getKey(KeyCode::W));
  EXPECT_FALSE(input.anyKey());
  input.beginFrame(dt);
  EXPECT_TRUE(input.getKey(KeyCode::W));
  EXPECT_TRUE(input.anyKey());
  // The release is fed after the frame began, so this frame goes on reading the key as held.
  input.setKey(KeyCode::W, false);
  EXPECT_TRUE(input.getKey(KeyCode::W));
}

TEST(InputKeys, MouseButtonsAreKeys) {
  Input input;
  input.setKey(KeyCode::Mouse0, true);
  input.beginFrame(dt);
  EXPECT_TRUE(input.getKeyDown(KeyCode::Mouse0));
  EXPECT_FALSE(input.getKey(KeyCode::Mouse1));
}

TEST(InputKeys, CodesOutOfRangeAreIgnored) {
  Input input;
  // These lie on both sides of the valid range, which runs from just above None up to and
  // including Last.
  for (int code : {-1, KeyCode::None, KeyCode::Last + 1, 100000}) {
    input.setKey(code, true);
    input.beginFrame(dt);
    EXPECT_FALSE(input.getKey(code)) << code;
    EXPECT_FALSE(input.getKeyDown(code)) << code;
  }
  EXPECT_FALSE(input.anyKey());
  input.setKey(KeyCode::Last, true);
  input.beginFrame(dt);
  EXPECT_TRUE(input.getKey(KeyCode::Last));
}

class InputAxes : public ::testing::Test {
protected:
  // Runs frames of `dt` and returns the smoothed axis after each.
  std::vector<float> frames(std::string_view axis, int count) {
    std::vector<float> values;
    for (int i = 0; i < count; ++i) {
      input.beginFrame(dt);
      values.push_back(input.getAxis(axis));
    }
    return values;
  }

  static void expectNear(const std::vector<float>& actual, const std::vector<float>& expected) {
    // The lengths must match before the loop indexes both lists. A failed ASSERT leaves only this
    // helper, so the calling test runs on.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "frame " << i;
  }

  Input input;
};

TEST_F(InputAxes, MoveTowardTheHeldKeyAndBack) {
  input.setKey(KeyCode::D, true);
  // The fourth step would reach 1.2 and is cut to 1. The raw axis skips the glide and reads the
  // key's full value.
  expectNear(frames("Horizontal", 5), {0.3f, 0.6f, 0.9f, 1, 1});
  EXPECT_EQ(input.getAxisRaw("Horizontal"), 1);
  input.setKey(KeyCode::D, false);
  // The way back uses the same rate and stops at 0 instead of passing to -0.2.
  expectNear(frames("Horizontal", 4), {0.7f, 0.4f, 0.1f, 0});
  EXPECT_EQ(input.getAxisRaw("Horizontal"), 0);
}

TEST_F(InputAxes, ReversingSnapsThroughZero) {
  input.setKey(KeyCode::W, true);
  // Two frames bring the axis to 0.6. On reversal it drops to 0 first, so the next frame gives
  // -0.3 and not 0.3.
  frames("Vertical", 2);
  input.setKey(KeyCode::W, false);
  input.setKey(KeyCode::DownArrow, true);
  expectNear(frames("Vertical", 2), {-0.3f, -0.6f});
  EXPECT_EQ(input.getAxisRaw("Vertical"), -1);
}

TEST_F(InputAxes, KeysAndArrowsShareAnAxisAndOppositeKeysCancel) {
  const std::pair<int, float> keys[] = {{KeyCode::A, -1}, {KeyCode::D, 1}, {KeyCode::LeftArrow, -1}, {KeyCode::RightArrow, 1}};
  for (auto [key, raw] : keys) {
    // A new Input for each key keeps the keys tried before it from adding to the axis.
    Input fresh;
    fresh.setKey(key, true);
    fresh.beginFrame(dt);
    EXPECT_EQ(fresh.getAxisRaw("Horizontal"), raw) << keyCodeName(key);
    EXPECT_EQ(fresh.getAxisRaw("Vertical"), 0) << keyCodeName(key);
  }
  input.setKey(KeyCode::A, true);
  input.setKey(KeyCode::RightArrow, true);
  expectNear(frames("Horizontal", 1), {0});
  EXPECT_EQ(input.getAxisRaw("Horizontal"), 0);
}

TEST_F(InputAxes, HeldAxisReadsItsValueUntilReleased) {
  // The hold shows at once, without a beginFrame(), and outranks the A key in both the smoothed
  // and the raw reading.
  EXPECT_TRUE(input.holdAxis("Horizontal", 0.9f));
  input.setKey(KeyCode::A, true);
  EXPECT_EQ(input.getAxis("Horizontal"), 0.9f);
  expectNear(frames("Horizontal", 2), {0.9f, 0.9f});
  EXPECT_EQ(input.getAxisRaw("Horizontal"), 0.9f);
  input.setKey(KeyCode::A, false);
  input.releaseAxis("Horizontal");
  // After release the axis glides from the held 0.9 toward 0, as if keys had brought it there.
  expectNear(frames("Horizontal", 2), {0.6f, 0.3f});
}

TEST_F(InputAxes, PointerAxesReadThisFramesMotion) {
  // Motions fed before one frame add up, 2 + 3 = 5 across and 1 + 0 = 1 up, while the position
  // keeps only the latest value.
  input.moveMouse({100, 50}, {2, 1});
  input.moveMouse({103, 50}, {3, 0});
  EXPECT_EQ(input.getAxis("Mouse X"), 0);
  input.beginFrame(dt);
  EXPECT_EQ(input.getAxis("Mouse X"), 5);
  EXPECT_EQ(input.getAxisRaw("Mouse Y"), 1);
  EXPECT_EQ(input.mousePosition(), glm::vec2(103, 50));
  input.beginFrame(dt);
  EXPECT_EQ(input.getAxis("Mouse X"), 0);

  input.holdAxis("Mouse Y", -0.5f);
  input.moveMouse({0, 0}, {0, 8});
  input.beginFrame(dt);
  EXPECT_EQ(input.getAxis("Mouse Y"), -0.5f);
  EXPECT_EQ(input.getAxisRaw("Mouse Y"), -0.5f);
  // The motion of 8 belonged to the frame before, so letting go does not bring it back.
  input.releaseAxis("Mouse Y");
  input.beginFrame(dt);
  EXPECT_EQ(input.getAxis("Mouse Y"), 0);
}

TEST_F(InputAxes, UnknownAxesReadZeroAndCannotBeHeld) {
  EXPECT_FALSE(input.holdAxis("Fire1", 1));
  input.releaseAxis("Fire1");
  EXPECT_EQ(input.getAxis("Fire1"), 0);
  EXPECT_EQ(input.getAxisRaw("horizontal"), 0);
}

TEST(InputInEngine, AxesFollowRealTimeWhateverTheTimeScale) {
  Engine engine;
  // With scaled time the step would be 0 and the axis would stay at 0.
  engine.time().setTimeScale(0);
  engine.input().setKey(KeyCode::D, true);
  engine.runFrame(dt);
  EXPECT_NEAR(engine.input().getAxis("Horizontal"), 0.3f, 1e-5f);
}

TEST(KeyCodeNames, FromName) {
  // A single digit names that digit's key, so "7" is 55, while longer numbers are taken as the
  // code itself. Numbered joysticks start at 350 with 20 buttons each: Joystick2Button4 is 350 +
  // 20 + 4 = 374. Letter case does not matter, but a trailing space does.
  const std::pair<const char*, int> cases[] = {
      {"Space", 32}, {"space", 32}, {"Tab", 9}, {"CapsLock", 301}, {"Mouse0", 323}, {"Mouse6", 329},
      {"Joystick2Button4", 374}, {"joystick2button4", 374}, {"JoystickButton19", 349}, {"Joystick8Button19", 509},
      {"Return", 13}, {"Escape", 27}, {"LeftShift", 304}, {"UpArrow", 273}, {"DownArrow", 274},
      {"RightArrow", 275}, {"LeftArrow", 276}, {"Alpha0", 48}, {"Alpha9", 57}, {"F1", 282}, {"F15", 296},
      {"W", 119}, {"w", 119}, {"Z", 122}, {"7", 55}, {"0", 48}, {"32", 32}, {"510", 510}, {"0032", 32},
      // Not keys.
      {"", -1}, {"511", -1}, {"-5", -1}, {"!", -1}, {"Banana", -1}, {"Alpha10", -1}, {"Alpha", -1}, {"F16", -1},
      {"F0", -1}, {"Mouse7", -1}, {"Joystick0Button1", -1}, {"Joystick9Button0", -1}, {"Joystick1Button20", -1},
      {"Joystick2Button", -1}, {"Joystick2", -1}, {"Space ", -1}, {"99999999999999999999", -1},
  };
  for (auto [name, code] : cases) EXPECT_EQ(keyCodeFromName(name), code) << '"' << name << '"';
}

TEST(KeyCodeNames, NamesReadBackAsTheirCodes) {
  EXPECT_EQ(keyCodeName(KeyCode::W), "W");
  EXPECT_EQ(keyCodeName('7'), "Alpha7");
  EXPECT_EQ(keyCodeName(KeyCode::Joystick2Button4), "Joystick2Button4");
  // A code without a name prints as its number, which keyCodeFromName() accepts, so the loop below
  // can include such codes.
  EXPECT_EQ(keyCodeName(200), "200");
  for (int code = 0; code <= KeyCode::Last; ++code) {
    // Codes 1 to 7 name no key and print as one digit, which reads back as that digit's key.
    if (code >= 1 && code <= 7) continue;
    EXPECT_EQ(keyCodeFromName(keyCodeName(code)), code) << keyCodeName(code);
  }
}

}  // namespace
}  // namespace esc
