/*
 * Drives horizontal and vertical layout groups through whole engine frames and compares where the
 * children land. The fixture creates children with a known size and an unlikely starting position,
 * so a test can tell placed children from untouched ones. Sizes, spacing and alignment are set
 * first, then a frame runs the layout, and the positions are read after it; the preferred size can
 * also be read without a frame. Expected y values are zero or negative because children hang down
 * from the group's top-left corner.
 */
#include "platform/scene/Engine.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/VerticalLayoutGroup.h"

#include <gtest/gtest.h>

namespace esc {
namespace {

class LayoutGroupTest : public ::testing::Test {
protected:
  RectTransform& child(GameObject& parent, const char* name, glm::vec2 size) {
    GameObject& object = engine.createObject(name, &parent.transform());
    auto& rect = object.addComponent<RectTransform>();
    rect.sizeDelta = size;
    // No layout in these tests produces this position, so a child that still holds it was not
    // touched by a group.
    rect.anchoredPosition = {-999, -999};
    return rect;
  }

  void frame() { engine.runFrame(1.0 / 60); }

  Engine engine;
};

TEST_F(LayoutGroupTest, PlacesActiveChildrenInOrderWithSpacingAndPadding) {
  struct Case {
    const char* what;
    bool horizontal;
    // Horizontally the second child starts at 2 + 100 + 5 = 107 and the fourth at 107 + 50 + 5 =
    // 162; the inactive third adds neither width nor a gap. Vertically they start at -3 - 20 - 5 =
    // -28 and -28 - 30 - 5 = -63.
    glm::vec2 first, second, fourth;
    // Along the axis this sums the children, two gaps and both paddings: 2 + 180 + 10 + 4 = 196.
    // Across it the largest child counts: 3 + 40 + 1 = 44.
    glm::vec2 preferred;
  };
  // Children of 100x20, 50x30, (inactive 70x10), 30x40; spacing 5; padding l2 r4 t3 b1.
  const Case cases[] = {
      {"horizontal", true, {2, -3}, {107, -3}, {162, -3}, {2 + 180 + 10 + 4, 3 + 40 + 1}},
      {"vertical", false, {2, -3}, {2, -28}, {2, -63}, {2 + 100 + 4, 3 + 90 + 10 + 1}},
  };
  for (const Case& c : cases) {
    GameObject& panel = engine.createObject(c.what);
    // Both branches are cast to the base class because the conditional operator needs one common
    // type.
    LayoutGroup& group = c.horizontal ? static_cast<LayoutGroup&>(panel.addComponent<HorizontalLayoutGroup>())
                                      : static_cast<LayoutGroup&>(panel.addComponent<VerticalLayoutGroup>());
    group.spacing = 5;
    group.padding = {2, 4, 3, 1};
    RectTransform& first = child(panel, "First", {100, 20});
    RectTransform& second = child(panel, "Second", {50, 30});
    RectTransform& hidden = child(panel, "Hidden", {70, 10});
    hidden.gameObject().setActive(false);
    // A child without a RectTransform must be passed over too, without taking a gap.
    engine.createObject("NoRect", &panel.transform());
    RectTransform& fourth = child(panel, "Fourth", {30, 40});
    frame();

    EXPECT_EQ(first.anchoredPosition, c.first) << c.what;
    EXPECT_EQ(second.anchoredPosition, c.second) << c.what;
    EXPECT_EQ(fourth.anchoredPosition, c.fourth) << c.what;
    // The expected positions hold only with these anchors and this pivot, so the group has to set
    // them along with the position.
    EXPECT_EQ(second.anchorMin, glm::vec2(0, 1)) << c.what << ": placed from the group's top-left corner";
    EXPECT_EQ(second.anchorMax, glm::vec2(0, 1)) << c.what;
    EXPECT_EQ(second.pivot, glm::vec2(0, 1)) << c.what;
    EXPECT_EQ(hidden.anchoredPosition, glm::vec2(-999, -999)) << c.what;
    EXPECT_EQ(group.preferredSize(), c.preferred) << c.what;
  }
}

TEST_F(LayoutGroupTest, EmptyGroupPrefersOnlyItsPadding) {
  GameObject& panel = engine.createObject("Panel");
  auto& group = panel.addComponent<VerticalLayoutGroup>();
  group.spacing = 8;
  group.padding = {1, 2, 3, 4};
  EXPECT_EQ(group.preferredSize(), glm::vec2(3, 7));
  // The size is worked out on the call, so the new child counts without a frame: 3 + 10 = 13 and 7
  // + 20 = 27.
  child(panel, "Only", {10, 20});
  EXPECT_EQ(group.preferredSize(), glm::vec2(13, 27));  // no spacing for a single child
}

TEST_F(LayoutGroupTest, ArrangesLabelsByTheSizeTheirTextGotInTheSameFrame) {
  GameObject& row = engine.createObject("Row");
  auto& group = row.addComponent<HorizontalLayoutGroup>();
  group.spacing = 4;
  auto makeLabel = [&](const char* name, const char* text) -> TextLabel& {
    auto& label = engine.createObject(name, &row.transform()).addComponent<TextLabel>();
    label.setText(text);
    label.autoSize = true;
    return label;
  };
  TextLabel& first = makeLabel("Name", "Player One");
  TextLabel& second = makeLabel("Score", "1200");
  // One frame has to size the labels first and arrange them second; the other way round, the
  // second label would be placed by the first one's old width.
  frame();
  const float firstWidth = first.preferredSize().x;
  EXPECT_FLOAT_EQ(second.gameObject().getComponent<RectTransform>()->anchoredPosition.x, firstWidth + 4);
}

TEST_F(LayoutGroupTest, DisabledGroupKeepsChildrenWhereTheyAreUntilReEnabled) {
  GameObject& panel = engine.createObject("Panel");
  auto& group = panel.addComponent<VerticalLayoutGroup>();
  RectTransform& first = child(panel, "First", {100, 20});
  RectTransform& second = child(panel, "Second", {100, 20});
  frame();
  ASSERT_EQ(second.anchoredPosition, glm::vec2(0, -20));

  group.setEnabled(false);
  // The first child grows and a third arrives while the group is off, and neither may move
  // anything yet.
  first.sizeDelta.y = 50;
  RectTransform& third = child(panel, "Third", {100, 20});
  frame();
  frame();
  EXPECT_EQ(second.anchoredPosition, glm::vec2(0, -20));
  EXPECT_EQ(third.anchoredPosition, glm::vec2(-999, -999));

  // Once enabled, the group catches up: the second child goes below the new height of 50, the
  // third to -50 - 20 = -70.
  group.setEnabled(true);
  frame();
  EXPECT_EQ(second.anchoredPosition, glm::vec2(0, -50));
  EXPECT_EQ(third.anchoredPosition, glm::vec2(0, -70));
}

TEST_F(LayoutGroupTest, ChildShownAgainTakesItsPlaceBack) {
  GameObject& row = engine.createObject("Row");
  row.addComponent<HorizontalLayoutGroup>();
  RectTransform& first = child(row, "First", {40, 10});
  RectTransform& second = child(row, "Second", {60, 10});
  first.gameObject().setActive(false);
  frame();
  EXPECT_EQ(second.anchoredPosition, glm::vec2(0, 0));
  first.gameObject().setActive(true);
  frame();
  EXPECT_EQ(first.anchoredPosition, glm::vec2(0, 0));
  EXPECT_EQ(second.anchoredPosition, glm::vec2(40, 0));
}

}  // namespace
}  // namespace esc

namespace esc {
namespace {

// The run of children moves along the axis and each child across it, inside the padding.
TEST_F(LayoutGroupTest, ChildAlignmentPlacesTheRunInTheGroupsRectangle) {
  struct Case {
    TextAlignment alignment;
    // The free space is 100 - 60 = 40 down the column. Centred, the run starts at 20, with the
    // children at (200 - 100) / 2 = 50 and (200 - 50) / 2 = 75 across. At the bottom right they
    // get the full 40, 100 and 150.
    glm::vec2 first, second;
  };
  // A column 200 by 100 inside a canvas, children 100x20 and 50x30, spacing 10: 60 high.
  const Case cases[] = {
      {TextAlignment::topLeft, {0, 0}, {0, -30}},
      {TextAlignment::center, {50, -20}, {75, -50}},
      {TextAlignment::bottomRight, {100, -40}, {150, -70}},
  };
  GameObject& canvas = engine.createObject("Canvas");
  canvas.addComponent<RectTransform>();
  GameObject& panel = engine.createObject("Column", &canvas.transform());
  panel.addComponent<RectTransform>().sizeDelta = {200, 100};
  auto& group = panel.addComponent<VerticalLayoutGroup>();
  group.spacing = 10;
  RectTransform& first = child(panel, "First", {100, 20});
  RectTransform& second = child(panel, "Second", {50, 30});
  for (const Case& c : cases) {
    group.childAlignment = c.alignment;
    frame();
    EXPECT_EQ(first.anchoredPosition, c.first) << static_cast<int>(c.alignment);
    EXPECT_EQ(second.anchoredPosition, c.second) << static_cast<int>(c.alignment);
  }
}

}  // namespace
}  // namespace esc
