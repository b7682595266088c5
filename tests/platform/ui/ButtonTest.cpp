/*
 * Checks when a Button fires its onClick event: by a direct call, by the operation looked up by
 * name, and by touches fed to the engine's input. The fixture wires the event to a PressCounter on
 * the same object, so every check comes down to the number of presses counted. Touches take effect
 * only when a frame runs.
 */
#include "platform/scene/Engine.h"
#include "platform/scene/EngineContext.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

namespace esc {
namespace {

class ButtonTest : public ::testing::Test {
protected:
  ButtonTest() {
    GameObject& object = engine.createObject("Button");
    button = &object.addComponent<Button>();
    counter = &object.addComponent<ui_test::PressCounter>();
    button->onClick = ui_test::pressEvent(object);
  }

  Engine engine;
  Button* button = nullptr;
  ui_test::PressCounter* counter = nullptr;
};

TEST_F(ButtonTest, ClickRunsItsEventOncePerPress) {
  button->Click();
  button->Click();
  EXPECT_EQ(counter->presses, 2);
}

TEST_F(ButtonTest, ClickDoesNothingWhenNotInteractableOrHidden) {
  button->interactable = false;
  button->Click();
  EXPECT_EQ(counter->presses, 0);

  button->interactable = true;
  GameObject& panel = engine.createObject("Panel");
  // The button itself stays active and interactable here. Only its parent is switched off, so
  // Click has to take the parents into account too.
  button->transform().setParent(&panel.transform());
  panel.setActive(false);
  button->Click();
  EXPECT_EQ(counter->presses, 0);

  panel.setActive(true);
  button->Click();
  EXPECT_EQ(counter->presses, 1);
}

TEST_F(ButtonTest, ClickIsAnOperationByName) {
  // The lookup takes the name and an empty argument list, and the invocation goes through the same
  // counter as a direct call.
  const Result<const OpInfo*> click = typeInfo<Button>().chooseOp("Click", {});
  ASSERT_TRUE(click.ok()) << click.error();
  EngineContext context(engine);
  EXPECT_TRUE((*click)->invoke(button, {}, context).ok());
  EXPECT_EQ(counter->presses, 1);
}

// The button's object is a canvas of its own: it covers the whole screen.
TEST_F(ButtonTest, AFingerClicksWhenItLiftsOverItButNotWhenTheSystemTakesItAway) {
  Input& input = engine.input();
  input.feedTouch(1, TouchPhase::Began, {100, 100});
  engine.runFrame(1.0 / 60);
  EXPECT_TRUE(button->pressed());
  // Cancelling ends the press without a lift, so the button is released but nothing is counted.
  input.cancelTouches();
  engine.runFrame(1.0 / 60);
  EXPECT_FALSE(button->pressed());
  EXPECT_EQ(counter->presses, 0);

  // The touch begins and ends before any frame runs. Such a short tap must not be lost, and after
  // two frames it has counted exactly once.
  input.feedTouch(2, TouchPhase::Began, {100, 100});
  input.feedTouch(2, TouchPhase::Ended, {100, 100});
  engine.runFrame(1.0 / 60);
  engine.runFrame(1.0 / 60);
  EXPECT_EQ(counter->presses, 1);
}

}  // namespace
}  // namespace esc
