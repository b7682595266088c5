#include "platform/scene/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace esc {
namespace {

constexpr float near = 1e-3f;

class UiLayoutTest : public ::testing::Test {
protected:
  UiLayoutTest() {
    canvas = &engine.createObject("Canvas");
    canvas->addComponent<RectTransform>().sizeDelta = {1280, 720};
  }

  RectTransform& element(GameObject& parent, const char* name) {
    return engine.createObject(name, &parent.transform()).addComponent<RectTransform>();
  }

  // Bottom-left and top-right corners in pixels, y up.
  static std::pair<glm::vec2, glm::vec2> corners(const UiRect& r) { return {r.toScreen(r.min), r.toScreen(r.max)}; }

  Engine engine;
  GameObject* canvas = nullptr;
};

TEST_F(UiLayoutTest, AnchorsPivotAndOffsetsPlaceTheRectangleInItsParent) {
  struct Case {
    const char* what;
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    glm::vec2 low, high;
  };
  const Case cases[] = {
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
  for (const Case& c : cases) {
    RectTransform& rect = element(*canvas, c.what);
    rect.anchorMin = c.anchorMin;
    rect.anchorMax = c.anchorMax;
    rect.pivot = c.pivot;
    rect.anchoredPosition = c.anchoredPosition;
    rect.sizeDelta = c.sizeDelta;
    const auto [low, high] = corners(*screenRect(rect.gameObject(), {1280, 720}));
    EXPECT_NEAR(low.x, c.low.x, near) << c.what;
    EXPECT_NEAR(low.y, c.low.y, near) << c.what;
    EXPECT_NEAR(high.x, c.high.x, near) << c.what;
    EXPECT_NEAR(high.y, c.high.y, near) << c.what;
  }
}

TEST_F(UiLayoutTest, TheCanvasScalesItsReferenceResolutionToTheScreen) {
  struct Case {
    const char* what;
    Screen screen;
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
  auto [low, high] = corners(*screenRect(child.gameObject(), {1280, 720}));
  EXPECT_NEAR(low.x, 440, near);
  EXPECT_NEAR(low.y, 260, near);

  panel.transform().setLocalScale({2, 2, 1});
  std::tie(low, high) = corners(*screenRect(child.gameObject(), {1280, 720}));
  EXPECT_NEAR(low.x, 240, near) << "scaled about the panel's centre";
  EXPECT_NEAR(high.x, 340, near);

  panel.transform().setLocalScale({1, 1, 1});
  child.transform().setLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
  const UiRect turned = *screenRect(child.gameObject(), {1280, 720});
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
  marker.anchorMin = marker.anchorMax = {0.25f, 0.75f};
  for (const Screen screen : {Screen{1280, 720}, Screen{800, 600}, Screen{1920, 1080}}) {
    placePivotAt(marker, {123, 456}, screen);
    const UiRect rect = *screenRect(marker.gameObject(), screen);
    EXPECT_NEAR(rect.origin.x, 123, near) << screen.width;
    EXPECT_NEAR(rect.origin.y, 456, near) << screen.width;
  }
}

TEST_F(UiLayoutTest, OnlyObjectsBelowACanvasHaveAScreenRectangle) {
  GameObject& world = engine.createObject("World");
  EXPECT_FALSE(screenRect(world, {1280, 720}));
  EXPECT_FALSE(isCanvas(world));
  EXPECT_TRUE(isCanvas(*canvas));
  RectTransform& rect = element(*canvas, "Child");
  EXPECT_FALSE(isCanvas(rect.gameObject()));
  // A canvas covers the screen whatever its own rectangle says.
  canvas->getComponent<RectTransform>()->anchoredPosition = {300, 300};
  const auto [low, high] = corners(*screenRect(*canvas, {1280, 720}));
  EXPECT_NEAR(low.x, 0, near);
  EXPECT_NEAR(high.y, 720, near);
}

}  // namespace
}  // namespace esc
