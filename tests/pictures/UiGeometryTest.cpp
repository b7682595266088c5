#include "platform/render/UiGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace esc {
namespace {

// A 200 by 100 rectangle centred on (300, 200), one unit a pixel.
const UiRect rect{{300, 200}, glm::mat2(1), {-100, -50}, {100, 50}, {0, 0}, {0, 0}};

float areaOf(const UiGeometry& g) {
  float area = 0;
  for (std::size_t i = 0; i + 2 < g.indices.size(); i += 3) {
    const UiVertex& a = g.vertices[g.indices[i]];
    const UiVertex& b = g.vertices[g.indices[i + 1]];
    const UiVertex& c = g.vertices[g.indices[i + 2]];
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
  }
  return area;
}

// The part shown is the fill's share of the rectangle, whichever way and from whichever edge it
// grows. A pie's share is of its angle: on this 2:1 rectangle 45 degrees clockwise from the
// right reaches the bottom edge at x = 50, a wedge of 3750, and its corners are covered exactly.
TEST(UiGeometry, AFillCoversItsAmountOfTheRectangle) {
  struct Case {
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    float area;
  };
  const Case cases[] = {
      {FillMethod::horizontal, 0, true, 0.25f, 5000},  {FillMethod::horizontal, 1, true, 0.6f, 12000},
      {FillMethod::vertical, 0, true, 0.5f, 10000},    {FillMethod::radial360, 0, true, 0.25f, 5000},
      {FillMethod::radial360, 0, true, 1, 20000},      {FillMethod::radial360, 2, false, 0.5f, 10000},
      {FillMethod::radial360, 1, true, 0.125f, 3750},  {FillMethod::horizontal, 0, true, 0, 0},
  };
  for (const Case& c : cases) {
    UiGeometry g;
    g.addFilled(rect, rect.min, rect.max, {}, {}, c.method, c.origin, c.clockwise, c.amount);
    EXPECT_NEAR(areaOf(g), c.area, 1) << static_cast<int>(c.method) << " from " << c.origin << " at " << c.amount;
  }
}

TEST(UiGeometry, StripsGrowFromTheirOriginEdge) {
  UiGeometry fromLeft;
  fromLeft.addFilled(rect, rect.min, rect.max, {}, {}, FillMethod::horizontal, 0, true, 0.25f);
  UiGeometry fromTop;
  fromTop.addFilled(rect, rect.min, rect.max, {}, {}, FillMethod::vertical, 1, true, 0.25f);
  for (const UiVertex& v : fromLeft.vertices) EXPECT_LE(v.x, 250.001f);
  for (const UiVertex& v : fromTop.vertices) EXPECT_GE(v.y, 224.999f);
  // The picture is cut with the rectangle, not squeezed into it.
  float widest = 0;
  for (const UiVertex& v : fromLeft.vertices) widest = std::max(widest, v.u);
  EXPECT_FLOAT_EQ(widest, 0.25f);
}

// A clockwise pie from the top first covers the top-right quarter of the rectangle.
TEST(UiGeometry, APieStartsAtItsOriginAndTurnsItsWay) {
  for (const bool clockwise : {true, false}) {
    UiGeometry g;
    g.addFilled(rect, rect.min, rect.max, {}, {}, FillMethod::radial360, 0, clockwise, 0.2f);
    for (const UiVertex& v : g.vertices) {
      EXPECT_GE(v.y, 199.999f) << clockwise;
      if (clockwise) EXPECT_GE(v.x, 299.999f);
      else EXPECT_LE(v.x, 300.001f);
    }
  }
}

}  // namespace
}  // namespace esc
