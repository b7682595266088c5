/*
 * Checks the bookkeeping of touching pairs with bare ids and no physics step: an update takes the
 * pairs touching now and reports those that began and those that ended, while tellNextSide counts
 * the sides told of an entry, a count the exit then carries.
 */
#include "platform/physics/TriggerPairs.h"

#include <gtest/gtest.h>

namespace esc {
namespace {

class TriggerPairsTest : public ::testing::Test {
protected:
  void update(const std::vector<TriggerPairs::Pair>& touching) {
    entered.clear();
    left.clear();
    pairs.update(touching, entered, left);
  }

  const ObjectId zone{1, 1}, ball{2, 1}, other{3, 1};
  TriggerPairs pairs;
  std::vector<TriggerPairs::Pair> entered;
  std::vector<TriggerPairs::Leaving> left;
};

TEST_F(TriggerPairsTest, TwoTriggersFindingEachOtherAreOnePair) {
  update({{zone, ball}, {ball, zone}});
  EXPECT_EQ(entered.size(), 1u);
}

TEST_F(TriggerPairsTest, AnExitReachesOnlyTheSidesThatHeardTheEntry) {
  update({{zone, ball}, {zone, other}});
  ASSERT_EQ(entered.size(), 2u);
  EXPECT_TRUE(pairs.tellNextSide(entered[0]));
  EXPECT_TRUE(pairs.tellNextSide(entered[0]));
  EXPECT_TRUE(pairs.tellNextSide(entered[1]));
  update({});
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0].sidesTold, 2);
  EXPECT_EQ(left[1].sidesTold, 1);
}

TEST_F(TriggerPairsTest, AForgottenPairTakesNoMoreEntriesAndGivesItsExitOnce) {
  update({{zone, ball}, {zone, other}});
  pairs.tellNextSide(entered[0]);
  std::vector<TriggerPairs::Leaving> gone;
  pairs.forget(ball, gone);
  ASSERT_EQ(gone.size(), 1u);
  EXPECT_EQ(gone[0].sidesTold, 1);
  EXPECT_FALSE(pairs.tellNextSide(entered[0]));
  // The ball's pair is missing from this update, yet left stays empty: forget has already given
  // out its exit, and a second one would reach the zone twice.
  update({{zone, other}});
  EXPECT_TRUE(entered.empty());
  EXPECT_TRUE(left.empty());
}

}  // namespace
}  // namespace esc
