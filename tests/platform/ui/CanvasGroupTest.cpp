/*
 * Checks that a canvas group clamps the alpha it is given to the range 0 to 1 and stores NaN as 0.
 */
#include "platform/scene/Engine.h"
#include "platform/ui/CanvasGroup.h"

#include <gtest/gtest.h>
#include <limits>

namespace esc {
namespace {

TEST(CanvasGroupTest, AlphaIsStoredWithinZeroAndOne) {
  struct Case {
    float set;
    float stored;
  };
  const Case cases[] = {
      {0.5f, 0.5f},  {0, 0}, {1, 1}, {1.0000001f, 1}, {-0.0001f, 0}, {1.0f / 60 * 61, 1}, {-3, 0}, {7, 1},
      {std::numeric_limits<float>::quiet_NaN(), 0},
  };
  Engine engine;
  auto& group = engine.createObject("Fade").addComponent<CanvasGroup>();
  // One group takes every value in turn, so each case must replace what the last one left.
  for (const Case& c : cases) {
    group.setAlpha(c.set);
    EXPECT_EQ(group.alpha(), c.stored) << "set " << c.set;
  }
}

}  // namespace
}  // namespace esc
