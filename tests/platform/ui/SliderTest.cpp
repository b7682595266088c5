/*
 * Tests a slider's value rules, its change event, its loading from a scene file and the layout of
 * its fill and handle. The fixture puts a press counter on the slider's own object, and listen()
 * connects the change event to it, so the count tells how often the event ran. The table of value
 * rules uses a new slider for each row. Fill and handle are checked after a frame, since their
 * anchors are set by the layout pass.
 */
#include "platform/core/TempFolder.h"
#include "platform/PlatformTypes.h"
#include "platform/scene/Engine.h"
#include "platform/scene/EngineContext.h"
#include "platform/ui/Slider.h"
#include "UiTestSupport.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace esc {
namespace {

class SliderTest : public ::testing::Test {
protected:
  SliderTest() {
    GameObject& object = engine.createObject("Slider");
    slider = &object.addComponent<Slider>();
    counter = &object.addComponent<ui_test::PressCounter>();
  }

  // The event is connected on request; in a test that does not call this, the counter stays at 0.
  void listen() { slider->onValueChanged = ui_test::pressEvent(counter->gameObject()); }

  Engine engine;
  Slider* slider = nullptr;
  ui_test::PressCounter* counter = nullptr;
};

TEST_F(SliderTest, KeepsTheValueWithinItsBounds) {
  struct Case {
    const char* what;
    // The steps run in the order written, on a slider that starts with the bounds 0 to 1. The
    // order matters because each setter clamps at once and does not wait for the final bounds.
    std::function<void(Slider&)> steps;
    float expected;
  };
  const Case cases[] = {
      {"inside", [](Slider& s) { s.setValue(0.25f); }, 0.25f},
      {"below min", [](Slider& s) { s.setValue(-3); }, 0},
      {"above max", [](Slider& s) { s.setValue(7); }, 1},
      {"min, max, then value",
       [](Slider& s) {
         s.setMinValue(10);
         s.setMaxValue(200);
         // The bounds are already wide enough for 150. Set first, the value would have been cut to
         // 1 and then pulled up to 10.
         s.setValue(150);
       },
       150},
      {"value before the bounds is clamped by the later bound",
       [](Slider& s) {
         s.setValue(0.8f);
         s.setMaxValue(0.5f);
       },
       0.5f},
      {"widening the bounds again does not restore the old value",
       [](Slider& s) {
         s.setValue(0.8f);
         s.setMaxValue(0.5f);
         // The clamp to 0.5 replaced the stored 0.8, so the wider bound has nothing to bring back.
         s.setMaxValue(1);
       },
       0.5f},
      {"raising min above the value pulls it up",
       [](Slider& s) {
         s.setMaxValue(10);
         s.setValue(2);
         s.setMinValue(4);
       },
       4},
      {"max below min pins the value to min",
       [](Slider& s) {
         s.setMinValue(5);
         s.setMaxValue(2);
         // No number lies between min 5 and max 2; min wins, so 3 ends at 5.
         s.setValue(3);
       },
       5},
      {"negative range",
       [](Slider& s) {
         s.setMinValue(-10);
         s.setMaxValue(-5);
         s.setValue(-7.5f);
       },
       -7.5f},
      {"NaN lands on min",
       [](Slider& s) {
         // Starting from 0.5 shows that NaN moves the value to min and is not simply ignored.
         s.setValue(0.5f);
         s.setValue(std::numeric_limits<float>::quiet_NaN());
       },
       0},
      {"whole numbers round",
       [](Slider& s) {
         s.setMaxValue(10);
         s.setWholeNumbers(true);
         s.setValue(2.6f);
       },
       3},
      {"whole numbers round half away from zero",
       [](Slider& s) {
         s.setMaxValue(10);
         s.setWholeNumbers(true);
         // A half tells the rounding modes apart: rounding half to even would give 2 here.
         s.setValue(2.5f);
       },
       3},
      {"switching whole numbers on rounds the current value",
       [](Slider& s) {
         s.setMaxValue(10);
         s.setValue(6.4f);
         s.setWholeNumbers(true);
       },
       6},
      {"fractional bounds win over rounding",
       [](Slider& s) {
         s.setMinValue(0.5f);
         s.setMaxValue(2.5f);
         s.setWholeNumbers(true);
         // 2.6 rounds to 3 and is then clamped to 2.5. Clamping first and rounding last would give
         // 3, outside the bounds.
         s.setValue(2.6f);
       },
       2.5f},
  };
  for (const Case& c : cases) {
    // A new slider for each case keeps bounds and the whole numbers setting from carrying over to
    // the next one.
    GameObject& object = engine.createObject(c.what);
    Slider& s = object.addComponent<Slider>();
    c.steps(s);
    EXPECT_FLOAT_EQ(s.value(), c.expected) << c.what;
    EXPECT_FALSE(std::isnan(s.value())) << c.what;
  }
}

TEST_F(SliderTest, ValueChangedRunsOnlyWhenTheValueMoves) {
  listen();
  slider->setValue(0.5f);
  EXPECT_EQ(counter->presses, 1);
  slider->setValue(0.5f);
  slider->setValue(3);  // clamped to 1: a change
  slider->setValue(9);  // clamped to 1 again: none
  // The two changes so far are 0 to 0.5 and 0.5 to 1.
  EXPECT_EQ(counter->presses, 2);
  slider->setMaxValue(0.25f);  // the value follows the bound down
  slider->setMaxValue(4);      // the value stays
  EXPECT_EQ(counter->presses, 3);
}

TEST_F(SliderTest, ValueSetByNameIsClamped) {
  listen();
  const FieldInfo* value = typeInfo<Slider>().field("value");
  ASSERT_NE(value, nullptr);
  EngineContext context(engine);
  // Writing through the field by name has to take the same path as setValue(): 5 is clamped to 1
  // and the event runs once.
  EXPECT_EQ(value->set(*slider, 5, context).error(), "");
  EXPECT_FLOAT_EQ(slider->value(), 1);
  EXPECT_EQ(counter->presses, 1);
}

// Scene files hand over their fields in name order, so the event is set before the value; it
// must still stay quiet while the file is loaded, and the bounds must still apply.
TEST(SliderSceneFileTest, LoadsItsValueWithinItsBoundsWithoutRunningTheEvent) {
  // The scene names its components by type, so the types have to be registered before it is
  // loaded.
  registerUiTypes();
  registerType<ui_test::PressCounter>();
  const std::filesystem::path folder = makeTemporaryFolder("escapade-slider");
  const std::filesystem::path file = folder / "SliderScene.json";
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before the engine reads it.
  std::ofstream(file) << R"({
    "scene": "SliderScene",
    "objects": [
      {"name": "Counter", "components": [{"type": "UiTestPressCounter"}]},
      {"name": "Bar", "components": [{"type": "Slider", "fields": {
        "wholeNumbers": true, "value": 150.4, "onValueChanged": [{"target": "@Counter", "component": "UiTestPressCounter", "op": "Press"}],
        "minValue": 10, "maxValue": 200}}]},
      {"name": "Over", "components": [{"type": "Slider", "fields": {"value": 9, "minValue": -1, "maxValue": 2}}]}
    ]
  })";
  Engine engine;
  ASSERT_EQ(engine.sceneFiles().add(file).error(), "");
  // Loading takes two steps, the request here and the pending load applied next; the objects are
  // looked up after both.
  ASSERT_TRUE(engine.loadScene("SliderScene"));
  ASSERT_EQ(engine.applyPendingLoad().error(), "");
  std::filesystem::remove_all(folder);

  auto* bar = engine.find("Bar")->getComponent<Slider>();
  // In name order the bounds arrive before the value and wholeNumbers after it, so 150.4 fits the
  // range and is then rounded to 150.
  EXPECT_FLOAT_EQ(bar->value(), 150);
  EXPECT_FLOAT_EQ(bar->minValue(), 10);
  EXPECT_FLOAT_EQ(bar->maxValue(), 200);
  EXPECT_FLOAT_EQ(engine.find("Over")->getComponent<Slider>()->value(), 2);
  auto* counter = engine.find("Counter")->getComponent<ui_test::PressCounter>();
  EXPECT_EQ(counter->presses, 0);

  // A change after loading does count, which shows that the event was connected and had merely
  // been kept quiet.
  bar->setValue(20);
  EXPECT_EQ(counter->presses, 1);
}

}  // namespace
}  // namespace esc

namespace esc {
namespace {

// The fill reaches from the left edge to the value's place and the handle sits there, in every
// layout pass, whatever range the slider has.
TEST_F(SliderTest, LayoutStretchesTheFillAndPlacesTheHandleAtTheValue) {
  GameObject& fill = engine.createObject("Fill", &slider->transform());
  slider->fillImage = &fill.addComponent<Image>();
  GameObject& handle = engine.createObject("Handle", &slider->transform());
  slider->handleRect = &handle.addComponent<RectTransform>();
  slider->setMinValue(-1);
  slider->setMaxValue(3);
  for (const float value : {-1.0f, 0.0f, 3.0f}) {
    slider->setValue(value);
    engine.runFrame(1.0 / 60);
    // The value's share of a range four units wide: -1 gives 0, 0 gives 0.25 and 3 gives 1.
    const float t = (value + 1) / 4;
    const RectTransform& fillRect = *fill.getComponent<RectTransform>();
    EXPECT_EQ(fillRect.anchorMin, glm::vec2(0, 0)) << value;
    EXPECT_EQ(fillRect.anchorMax, glm::vec2(t, 1)) << value;
    // With no size of its own, the fill takes its whole extent from the anchors.
    EXPECT_EQ(fillRect.sizeDelta, glm::vec2(0, 0)) << value;
    EXPECT_EQ(slider->handleRect->anchorMin, glm::vec2(t, 0)) << value;
    EXPECT_EQ(slider->handleRect->anchorMax, glm::vec2(t, 1)) << value;
  }
}

}  // namespace
}  // namespace esc
