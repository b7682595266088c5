/*
 * Tests where UI rectangles land on the screen, through screenRect() and its inverse
 * placePivotAt(). The fixture holds one canvas of 1280 by 720; element() hangs rectangles below an
 * object, corners() turns a result into pixels with y up, and expectPlaced() runs one table row
 * through both. Screens are passed in as a size with optional insets, so the tests run no frames.
 * Anchors, scaling, turned parents and the safe area are covered through whole layouts, and the
 * last test checks the scale formula alone.
 */
#include "platform/scene/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace esc {
namespace {

// Tolerance for float results, a thousandth of a pixel where positions are compared.
constexpr float near = 1e-3f;

class UiLayoutTest : public ::testing::Test {
protected:
  UiLayoutTest() {
    canvas = &engine.createObject("Canvas");
    // A RectTransform on this top-level object is enough to make it a canvas; tests that need
    // scale settings add the Canvas component themselves.
    canvas->addComponent<RectTransform>().sizeDelta = {1280, 720};
  }

  RectTransform& element(GameObject& parent, const char* name) {
    return engine.createObject(name, &parent.transform()).addComponent<RectTransform>();
  }

  // Bottom-left and top-right corners in pixels, y up.
  static std::pair<glm::vec2, glm::vec2> corners(const UiRect& r) { return {r.toScreen(r.min), r.toScreen(r.max)}; }

  // A rectangle of the canvas and where its corners land.
  struct Placement {
    const char* what;
    // With both anchors on one point, the low corner is the anchor's place plus the position minus
    // pivot times size. For the centred row that is 640 - 420 - 180 = 40 and 360 - 300 - 24 = 36.
    // With the anchors apart, sizeDelta is added to the span between them: 1280 - 20 = 1260 wide,
    // from 10 to 1270.
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    glm::vec2 low, high;
  };
  void expectPlaced(const Placement& c, const Screen& screen) {
    RectTransform& rect = element(*canvas, c.what);
    rect.anchorMin = c.anchorMin;
    rect.anchorMax = c.anchorMax;
    rect.pivot = c.pivot;
    rect.anchoredPosition = c.anchoredPosition;
    rect.sizeDelta = c.sizeDelta;
    // screenRect() gives an empty result outside a canvas; the dereference relies on the element
    // hanging below the fixture's canvas.
    const auto [low, high] = corners(*screenRect(rect.gameObject(), screen));
    EXPECT_NEAR(low.x, c.low.x, near) << c.what;
    EXPECT_NEAR(low.y, c.low.y, near) << c.what;
    EXPECT_NEAR(high.x, c.high.x, near) << c.what;
    EXPECT_NEAR(high.y, c.high.y, near) << c.what;
  }

  Engine engine;
  GameObject* canvas = nullptr;
};

TEST_F(UiLayoutTest, AnchorsPivotAndOffsetsPlaceTheRectangleInItsParent) {
  // In the bar row the pivot lies on the top edge, so that edge is at 720 - 5 = 715 and the height
  // of 30 puts the lower one at 685.
  const Placement cases[] = {
      {"the defaults centre it on the parent's centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-420, -300},
       {360, 48}, {40, 36}, {400, 84}},
      {"pinned to the top-left corner by its own top-left", {0, 1}, {0, 1}, {0, 1}, {10, -10}, {100, 50},
       {10, 660}, {110, 710}},
      {"pinned to the bottom-right corner by its centre", {1, 0}, {1, 0}, {0.5f, 0.5f}, {-60, 40}, {80, 40},
       {1180, 20}, {1260, 60}},
      {"stretched over the parent with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20},
       {1270, 700}},
      {"stretched across the top as a bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, -5}, {0, 30}, {0, 685}, {1280, 715}},
  };
  for (const Placement& c : cases) expectPlaced(c, {1280, 720});
}

TEST_F(UiLayoutTest, TheCanvasScalesItsReferenceResolutionToTheScreen) {
  struct Case {
    const char* what;
    Screen screen;
    // 0 follows the width and 1 the height. Half way, the ratios 2560 / 1280 = 2 and 360 / 720 =
    // 0.5 cancel out to 1, where a plain average would give 1.25.
    float match;
    float scale;
  };
  const Case cases[] = {
      {"the reference screen", {1280, 720}, 0, 1},
      {"a larger screen of the same shape", {1920, 1080}, 0, 1.5f},
      {"a squarer screen, matching its width", {800, 600}, 0, 0.625f},
      {"a squarer screen, matching its height", {800, 600}, 1, 600.0f / 720},
      {"twice as wide and half as high, matched half way", {2560, 360}, 0.5f, 1},
  };
  Canvas& settings = canvas->addComponent<Canvas>();
  RectTransform& corner = element(*canvas, "TopRight");
  corner.anchorMin = corner.anchorMax = corner.pivot = {1, 1};
  corner.sizeDelta = {200, 100};
  for (const Case& c : cases) {
    settings.matchWidthOrHeight = c.match;
    const UiRect rect = *screenRect(corner.gameObject(), c.screen);
    EXPECT_NEAR(rect.pixelsPerUnit(), c.scale, near) << c.what;
    // Anchored to the corner, it stays in the corner at every size.
    const glm::vec2 high = rect.toScreen(rect.max);
    EXPECT_NEAR(high.x, static_cast<float>(c.screen.width), near) << c.what;
    EXPECT_NEAR(high.y, static_cast<float>(c.screen.height), near) << c.what;
    // Sizes are in canvas units, so 200 becomes 300 pixels at a scale of 1.5 and 125 at 0.625.
    EXPECT_NEAR(rect.pixelSize().x, 200 * c.scale, near) << c.what;
  }
}

TEST_F(UiLayoutTest, AnObjectWithoutARectangleTakesItsParentsAndTransformsTurnAndScaleAboutThePivot) {
  RectTransform& panel = element(*canvas, "Panel");
  panel.sizeDelta = {400, 200};
  GameObject& group = engine.createObject("Group", &panel.transform());
  RectTransform& child = element(group, "Child");
  child.anchorMin = child.anchorMax = child.pivot = {0, 0};
  child.sizeDelta = {50, 20};
  // The group has no rectangle, so the child is placed in the panel, 400 by 200 around (640, 360).
  // Its low corner is 640 - 200 = 440 and 360 - 100 = 260.
  auto [low, high] = corners(*screenRect(child.gameObject(), {1280, 720}));
  EXPECT_NEAR(low.x, 440, near);
  EXPECT_NEAR(low.y, 260, near);

  // The child's edges lie 200 and 150 left of the panel's centre; doubled, they land at 640 - 400
  // = 240 and 640 - 300 = 340.
  panel.transform().setLocalScale({2, 2, 1});
  std::tie(low, high) = corners(*screenRect(child.gameObject(), {1280, 720}));
  EXPECT_NEAR(low.x, 240, near) << "scaled about the panel's centre";
  EXPECT_NEAR(high.x, 340, near);

  // The scale is taken back first, so that what follows shows the turn alone.
  panel.transform().setLocalScale({1, 1, 1});
  child.transform().setLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
  const UiRect turned = *screenRect(child.gameObject(), {1280, 720});
  // The child turns about its pivot at (440, 260), so the point 50 along its own x axis ends up 50
  // above it. Its height of 20 now points left, and it covers x from 420 to 440, which decides the
  // two hit checks below.
  const glm::vec2 end = turned.toScreen({50, 0});
  EXPECT_NEAR(end.x, 440, near) << "its x axis now points up";
  EXPECT_NEAR(end.y, 310, near);
  EXPECT_TRUE(turned.contains({430, 280}));
  EXPECT_FALSE(turned.contains({450, 280}));
}

TEST_F(UiLayoutTest, PlacingThePivotOnAPixelIsTheInverseOfTheLayout) {
  RectTransform& panel = element(*canvas, "Panel");
  panel.anchorMin = {0, 0};
  panel.anchorMax = {1, 1};
  panel.sizeDelta = {-100, -100};
  RectTransform& marker = element(panel.gameObject(), "Marker");
  // An anchor off the centre of a panel smaller than the canvas makes the inverse account for the
  // parent's rectangle as well as the anchor.
  marker.anchorMin = marker.anchorMax = {0.25f, 0.75f};
  for (const Screen screen : {Screen{1280, 720}, Screen{800, 600}, Screen{1920, 1080}}) {
    placePivotAt(marker, {123, 456}, screen);
    const UiRect rect = *screenRect(marker.gameObject(), screen);
    // The origin is where the pivot lands, so it must be the pixel asked for, whatever position
    // the previous screen left in the marker.
    EXPECT_NEAR(rect.origin.x, 123, near) << screen.width;
    EXPECT_NEAR(rect.origin.y, 456, near) << screen.width;
  }
}

TEST_F(UiLayoutTest, OnlyObjectsBelowACanvasHaveAScreenRectangle) {
  GameObject& world = engine.createObject("World");
  // Without a canvas above it an object has no rectangle, so callers have to test the result
  // before using it.
  EXPECT_FALSE(screenRect(world, {1280, 720}));
  EXPECT_FALSE(isCanvas(world));
  EXPECT_TRUE(isCanvas(*canvas));
  RectTransform& rect = element(*canvas, "Child");
  // Having a RectTransform does not make an object a canvas when it sits below another one.
  EXPECT_FALSE(isCanvas(rect.gameObject()));
  // A canvas covers the screen whatever its own rectangle says.
  canvas->getComponent<RectTransform>()->anchoredPosition = {300, 300};
  const auto [low, high] = corners(*screenRect(*canvas, {1280, 720}));
  EXPECT_NEAR(low.x, 0, near);
  EXPECT_NEAR(high.y, 720, near);
}

TEST_F(UiLayoutTest, TheSafeAreaKeepsWhatIsAnchoredClearOfTheInsetsAndLetsStretchedLayersCoverThem) {
  // 40 pixels in from the left, 20 from the bottom, 60 from the right, none from the top.
  const Screen screen{1280, 720, {40, 20, 60, 0}};
  // The safe area runs from 40 to 1220 across and from 20 to 720 up, with its centre at (630,
  // 370). The anchors 0.25 and 0.75 fall on 40 + 1180 * 0.25 = 335 and 40 + 1180 * 0.75 = 925. An
  // axis stretched from anchor 0 to 1 uses the whole screen instead, which is why the bottom bar
  // is 1280 wide yet starts at y 20.
  const Placement cases[] = {
      {"pinned to the bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 10}, {100, 50}, {50, 30}, {150, 80}},
      {"pinned to the top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {1110, 660}, {1210, 710}},
      {"centred: on the safe area's centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {580, 320},
       {680, 420}},
      {"stretched over the whole canvas: the whole screen", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0},
       {1280, 720}},
      {"a bar across the bottom: the screen's width, above the bottom inset", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0},
       {0, 40}, {0, 20}, {1280, 60}},
      {"stretched between the anchors 0.25 and 0.75 of the safe width", {0.25f, 0.5f}, {0.75f, 0.5f}, {0.5f, 0.5f},
       {0, 0}, {0, 10}, {335, 365}, {925, 375}},
  };
  for (const Placement& c : cases) expectPlaced(c, screen);
}

TEST_F(UiLayoutTest, WhatIsAnchoredInsideAStretchedLayerStaysClearOfTheInsetsToo) {
  const Screen screen{1280, 720, {40, 20, 60, 10}};
  RectTransform& layer = element(*canvas, "Layer");
  layer.anchorMin = {0, 0};
  layer.anchorMax = {1, 1};
  layer.sizeDelta = {0, 0};
  RectTransform& inner = element(layer.gameObject(), "Inner");
  inner.anchorMin = inner.anchorMax = {0, 0};
  inner.anchorMax = {1, 1};
  inner.sizeDelta = {-20, -20};  // 10 in from every edge of the layer
  RectTransform& corner = element(inner.gameObject(), "Corner");
  corner.anchorMin = corner.anchorMax = corner.pivot = {1, 1};
  corner.sizeDelta = {100, 50};
  // The inner layer ends at x 1270 and y 710. The right inset reaches further in than that, so the
  // corner stops at 1280 - 60 = 1220. At the top, margin and inset are both 10 and are not added
  // up, which would give 700.
  auto [low, high] = corners(*screenRect(corner.gameObject(), screen));
  EXPECT_NEAR(high.x, 1220, near) << "the inset is wider than the inner layer's margin";
  EXPECT_NEAR(high.y, 710, near) << "the margin and the inset are the same: just the margin";

  // Scaled by the canvas, the insets stay in pixels.
  canvas->addComponent<Canvas>();
  // The canvas scale is 0.5 here, but the insets still take their full 60 and 10 pixels: 640 - 60
  // = 580 and 360 - 10 = 350.
  const Screen half{640, 360, {40, 20, 60, 10}};
  std::tie(low, high) = corners(*screenRect(corner.gameObject(), half));
  EXPECT_NEAR(high.x, 580, near);
  EXPECT_NEAR(high.y, 350, near);

  // A turned layer takes no insets: its children are placed in all of it.
  inner.transform().setLocalRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 0, 1)));
  std::tie(low, high) = corners(*screenRect(corner.gameObject(), screen));
  // After half a turn the layer's top-right corner lies at its lower left, at x 10. The low and
  // high corners have changed places, hence the min.
  EXPECT_NEAR(std::min(low.x, high.x), 10, near);
}

TEST_F(UiLayoutTest, InsetsThatMeetLeaveALineAcross) {
  RectTransform& centred = element(*canvas, "Centred");
  centred.sizeDelta = {0, 0};
  // Insets of 1000 from both sides overlap on a width of 1280. The safe width becomes zero, not
  // negative, and lies on the middle line at 640.
  const UiRect rect = *screenRect(centred.gameObject(), Screen{1280, 720, {1000, 0, 1000, 0}});
  EXPECT_NEAR(rect.origin.x, 640, near);
}

TEST(CanvasScale, MatchModes) {
  struct Case {
    const char* what;
    ScreenMatchMode mode;
    int width, height;
    // The ratios are width / 1280 and height / 720. Expand takes the smaller, so the whole
    // reference area fits, and Shrink the larger: 844 by 390 gives about 0.66 and 0.54. A screen
    // without width gives 1.
    float scale;
  };
  const Case cases[] = {
      {"expand, a phone on its side: its height decides", ScreenMatchMode::Expand, 844, 390, 390.0f / 720},
      {"expand, a square window: its width decides", ScreenMatchMode::Expand, 720, 720, 720.0f / 1280},
      {"expand, the reference screen", ScreenMatchMode::Expand, 1280, 720, 1},
      {"shrink, a phone on its side: its width decides", ScreenMatchMode::Shrink, 844, 390, 844.0f / 1280},
      {"match width, a phone upright", ScreenMatchMode::MatchWidthOrHeight, 390, 844, 390.0f / 1280},
      {"no screen", ScreenMatchMode::Expand, 0, 720, 1},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Canvas::scale({1280, 720}, c.mode, 0, c.width, c.height), c.scale, 1e-5f) << c.what;
  }
}

}  // namespace
}  // namespace esc
