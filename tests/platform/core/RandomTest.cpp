/*
 * Checks that a seed fixes the sequence of draws and that the ranges keep their bounds: the float
 * range includes both ends, the int range leaves out its upper one.
 */
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace esc {
namespace {

std::vector<float> draws(Random& random, int count) {
  std::vector<float> out;
  for (int i = 0; i < count; ++i) out.push_back(random.range(0.0f, 1.0f));
  return out;
}

TEST(Random, SameSeedRepeatsDifferentSeedsDiffer) {
  Random a, b, c;
  a.seed(42);
  b.seed(42);
  c.seed(43);
  const std::vector<float> first = draws(a, 20);
  EXPECT_EQ(first, draws(b, 20));
  EXPECT_NE(first, draws(c, 20));
  a.seed(42);
  EXPECT_EQ(first, draws(a, 20));
}

TEST(Random, FloatRangeStaysInTheClosedRangeWhicheverWayRoundTheBoundsCome) {
  Random random;
  for (auto [min, max] : {std::pair{-2.5f, 7.0f}, std::pair{7.0f, -2.5f}, std::pair{0.1f, 0.3f}}) {
    // Both start outside the ranges tested, so the first draw replaces them.
    float lowest = 100, highest = -100;
    for (int i = 0; i < 5000; ++i) {
      const float v = random.range(min, max);
      lowest = std::min(lowest, v);
      highest = std::max(highest, v);
    }
    EXPECT_GE(lowest, std::min(min, max));
    EXPECT_LE(highest, std::max(min, max));
    // Staying in bounds is not enough: the draws must also spread over nine tenths of the range.
    EXPECT_GT(highest - lowest, 0.9f * std::abs(max - min));
  }
  EXPECT_EQ(random.range(4.0f, 4.0f), 4.0f);
}

// Seeds whose first draw is the generator's highest and lowest value: the float range must give
// its bounds exactly, even where min + (max - min) rounds below max.
TEST(Random, FloatRangeReachesBothBoundsExactly) {
  Random random;
  random.seed(14784396);
  EXPECT_EQ(random.range(-0.3f, 1.0f), 1.0f);
  // Seeded again because the draw above moved the generator on. The highest draw gives the larger
  // bound even when the bounds come swapped.
  random.seed(14784396);
  EXPECT_EQ(random.range(1.0f, -0.3f), 1.0f);
  random.seed(68341133);
  EXPECT_EQ(random.range(-0.3f, 1.0f), -0.3f);
}

TEST(Random, IntRangeExcludesItsUpperBound) {
  Random random;
  std::set<int> seen;
  for (int i = 0; i < 1000; ++i) seen.insert(random.range(-2, 3));
  EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
  EXPECT_EQ(random.range(5, 5), 5);
  // A reversed int range gives its first argument, whereas a reversed float range still spans both
  // bounds.
  EXPECT_EQ(random.range(5, 1), 5);
}

}  // namespace
}  // namespace esc
