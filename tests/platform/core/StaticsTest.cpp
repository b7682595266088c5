#include "platform/core/Statics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace esc {
namespace {

// Static fields live as long as the process, as the game's own do.
Static<int> lives(3);
Static<std::string> playerName("nobody");
Static<std::vector<int>> scores({1, 2});

TEST(Statics, ResetAllRestoresEveryStartingValue) {
  lives = 1;
  playerName = "somebody";
  scores->push_back(3);
  Statics::resetAll();
  EXPECT_EQ(*lives, 3);
  EXPECT_EQ(*playerName, "nobody");
  EXPECT_EQ(*scores, (std::vector<int>{1, 2}));
}

TEST(Statics, ResetAgainAfterFurtherChanges) {
  *lives += 5;
  Statics::resetAll();
  lives.get() -= 1;
  EXPECT_EQ(*lives, 2);
  Statics::resetAll();
  EXPECT_EQ(*lives, 3);
}

}  // namespace
}  // namespace esc
