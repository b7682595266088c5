/*
 * Tests how a text label measures its text and when that size reaches its rectangle. The fixture
 * makes labels with a given text and auto-size setting, and rectSize() reads the RectTransform
 * that a label adds to its object. The measurements can be asked for at once, while an auto-sized
 * rectangle changes when a frame runs, so the tests compare it before and after runFrame().
 */
#include "platform/scene/Engine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

#include <gtest/gtest.h>

namespace esc {
namespace {

class TextLabelTest : public ::testing::Test {
protected:
  TextLabel& label(std::string text, bool autoSize) {
    GameObject& object = engine.createObject("Label");
    auto& made = object.addComponent<TextLabel>();
    made.setText(std::move(text));
    made.autoSize = autoSize;
    return made;
  }

  static glm::vec2 rectSize(const TextLabel& label) { return label.gameObject().getComponent<RectTransform>()->sizeDelta; }

  Engine engine;
};

TEST_F(TextLabelTest, WakingAddsARectTransformOnlyWhenMissing) {
  GameObject& bare = engine.createObject("Bare");
  bare.addComponent<TextLabel>();
  EXPECT_NE(bare.getComponent<RectTransform>(), nullptr);

  GameObject& sized = engine.createObject("Sized");
  auto& rect = sized.addComponent<RectTransform>();
  sized.addComponent<TextLabel>();
  // One match means that no second rectangle was added; the address check then shows that the
  // existing one was kept.
  EXPECT_EQ(sized.getComponentsInChildren<RectTransform>().size(), 1u);
  EXPECT_EQ(sized.getComponent<RectTransform>(), &rect);
}

TEST_F(TextLabelTest, AutoSizeFollowsTheTextAfterOneFrame) {
  TextLabel& grows = label("Hi", true);
  TextLabel& fixed = label("Hi", false);
  EXPECT_EQ(rectSize(grows), glm::vec2(100, 100));

  engine.runFrame(1.0 / 60);
  const glm::vec2 small = grows.preferredSize();
  EXPECT_GT(small.x, 0);
  EXPECT_EQ(rectSize(grows), small);
  EXPECT_EQ(rectSize(fixed), glm::vec2(100, 100));

  grows.setText("Hi there, a longer line");
  // New text leaves the rectangle alone until the next frame, so code that reads it earlier sees
  // the old size.
  EXPECT_EQ(rectSize(grows), small);
  engine.runFrame(1.0 / 60);
  EXPECT_GT(rectSize(grows).x, small.x);
  EXPECT_EQ(rectSize(grows), grows.preferredSize());
}

TEST_F(TextLabelTest, AutoSizeOfAnInactiveLabelWaitsUntilItIsShown) {
  TextLabel& grows = label("Hidden", true);
  grows.gameObject().setActive(false);
  engine.runFrame(1.0 / 60);
  EXPECT_EQ(rectSize(grows), glm::vec2(100, 100));
  grows.gameObject().setActive(true);
  engine.runFrame(1.0 / 60);
  EXPECT_EQ(rectSize(grows), grows.preferredSize());
}

TEST_F(TextLabelTest, RichTextTagsDoNotChangeTheMeasuredSize) {
  struct Case {
    const char* rich;
    // Each tagged text must measure like its plain twin, even when a tag is left open or a line
    // break stands inside it.
    const char* plain;
  };
  const Case cases[] = {
      {"<color=red>Score</color> 120", "Score 120"},
      {"<color=#FF8800>A</color><color=blue>V</color>", "AV"},  // kerning across a colour change
      {"Lives: <color=green>3", "Lives: 3"},
      {"<color=red>Two\nlines</color>", "Two\nlines"},
  };
  for (const Case& c : cases) {
    TextLabel& rich = label(c.rich, false);
    TextLabel& plain = label(c.plain, false);
    // Tags are left out of the measuring but stay in the stored text.
    EXPECT_EQ(rich.text(), c.rich);
    EXPECT_FLOAT_EQ(rich.preferredSize().x, plain.preferredSize().x) << c.rich;
    EXPECT_FLOAT_EQ(rich.preferredSize().y, plain.preferredSize().y) << c.rich;
    EXPECT_FLOAT_EQ(rich.renderedBounds().x, plain.renderedBounds().x) << c.rich;
  }
}

TEST_F(TextLabelTest, SizesScaleWithTheFontSizeAndSpritesTakeRoom) {
  TextLabel& normal = label("Coins", false);
  TextLabel& big = label("Coins", false);
  big.fontSize = 48;
  // The font size is doubled from its default of 24; the check asks for clearly wider text, not
  // for exactly twice the width.
  EXPECT_GT(big.preferredSize().x, normal.preferredSize().x * 1.5f);
  EXPECT_GT(big.renderedBounds().y, normal.renderedBounds().y);

  TextLabel& withIcon = label("<sprite=0> Coins", false);
  EXPECT_GT(withIcon.preferredSize().x, normal.preferredSize().x);
  EXPECT_EQ(withIcon.text(), "<sprite=0> Coins");
}

TEST_F(TextLabelTest, EmptyTextMeasuresAsNothing) {
  TextLabel& empty = label("", true);
  engine.runFrame(1.0 / 60);
  // The starting size of 100 by 100 has to shrink to zero, so an empty text is measured and
  // applied like any other.
  EXPECT_EQ(rectSize(empty), glm::vec2(0, 0));
  EXPECT_EQ(empty.renderedBounds(), glm::vec2(0, 0));
}

}  // namespace
}  // namespace esc
