#include "platform/services/GameServicesClient.h"

#include "platform/core/Log.h"
#include "platform/core/TempFolder.h"
#include "platform/store/SqliteDatabase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace esc {
namespace {

class GameServicesClientTest : public ::testing::Test {
protected:
  ~GameServicesClientTest() override {
    database_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  // A client as a fresh start of the game makes it: same database file, nothing in memory.
  std::unique_ptr<GameServicesClient> newClient() {
    auto client = std::make_unique<GameServicesClient>(log, [this]() -> SqliteDatabase& { return database(); });
    client->defineLeaderboard({"LastStage", "Highest stage", ScoreOrder::HigherIsBetter});
    client->defineLeaderboard({"BestTime", "Best time", ScoreOrder::LowerIsBetter});
    return client;
  }

  // Closes the file, as the end of a run does.
  void restart() { database_.reset(); }

  SqliteDatabase& database() {
    if (!database_) database_ = std::make_unique<SqliteDatabase>(folder_ / "save.db", log, "", "SaveStore");
    return *database_;
  }

  Log log;

private:
  std::filesystem::path folder_ = makeTemporaryFolder("escapade-services-");
  std::unique_ptr<SqliteDatabase> database_;
};

std::string joined(const std::vector<ScoreSubmission>& submissions) {
  std::string text;
  for (const ScoreSubmission& s : submissions) text += (text.empty() ? "" : ",") + s.board + "=" + std::to_string(s.score);
  return text;
}

TEST_F(GameServicesClientTest, EachBoardKeepsOnlyItsBestByItsOrder) {
  struct Case {
    const char* board;
    std::vector<std::int64_t> scores;
    std::int64_t best;
  };
  const Case cases[] = {
      {"LastStage", {3, 5, 4, 5}, 5},
      {"LastStage", {-2, -7}, -2},
      {"LastStage", {std::numeric_limits<std::int64_t>::max(), 1}, std::numeric_limits<std::int64_t>::max()},
      {"BestTime", {999, 12, 30, 12}, 12},
      {"BestTime", {5, 40}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.board) + " ending with best " + std::to_string(c.best));
    auto client = newClient();
    client->setSignedIn(true);
    for (std::int64_t score : c.scores) client->submitScore(score, c.board);
    EXPECT_EQ(client->best(c.board), c.best);
    client->submitScore(c.best, c.board);  // an equal score changes nothing
    EXPECT_EQ(client->best(c.board), c.best);
    database().exec("DELETE FROM leaderboard_best");
  }
}

TEST_F(GameServicesClientTest, SubmissionsAreListedInCallOrderWhateverTheSignIn) {
  auto client = newClient();
  client->submitScore(1, "LastStage");
  client->submitScore(999, "BestTime");
  client->setSignedIn(true);
  client->submitScore(2, "LastStage");
  EXPECT_EQ(joined(client->submissions()), "LastStage=1,BestTime=999,LastStage=2");
}

TEST_F(GameServicesClientTest, ASignInEndsOnTheNextUpdateAndRecordsTheQueue) {
  auto client = newClient();
  client->signIn();
  client->submitScore(4, "LastStage");
  client->submitScore(20, "BestTime");
  EXPECT_FALSE(client->isSignedIn());
  EXPECT_EQ(client->best("LastStage"), std::nullopt);

  client->update();
  EXPECT_TRUE(client->isSignedIn());
  EXPECT_EQ(client->best("LastStage"), 4);
  EXPECT_EQ(client->best("BestTime"), 20);

  auto waiting = database().query("SELECT COUNT(*) FROM leaderboard_queue");
  ASSERT_TRUE(waiting.step());
  EXPECT_EQ(waiting.columnInt64(0), 0);
}

TEST_F(GameServicesClientTest, TheQueueSurvivesARestartAndIsRecordedAfterTheSignIn) {
  {
    auto client = newClient();
    client->submitScore(7, "LastStage");
    client->submitScore(3, "LastStage");
    client->submitScore(50, "BestTime");
    client->submitScore(45, "BestTime");
  }
  restart();
  auto client = newClient();
  EXPECT_TRUE(client->submissions().empty());
  EXPECT_EQ(client->best("LastStage"), std::nullopt);
  client->signIn();
  client->update();
  EXPECT_EQ(client->best("LastStage"), 7);
  EXPECT_EQ(client->best("BestTime"), 45);
}

TEST_F(GameServicesClientTest, AFailedSignInKeepsTheQueueForTheNextOne) {
  auto client = newClient();
  client->setSignInOutcome(false);
  client->signIn();
  client->submitScore(6, "LastStage");
  client->update();
  EXPECT_FALSE(client->isSignedIn());
  EXPECT_EQ(client->best("LastStage"), std::nullopt);

  client->setSignInOutcome(true);
  client->signIn();
  client->update();
  EXPECT_TRUE(client->isSignedIn());
  EXPECT_EQ(client->best("LastStage"), 6);
}

TEST_F(GameServicesClientTest, ScriptedSignInRecordsTheQueueAtOnce) {
  auto client = newClient();
  client->submitScore(9, "LastStage");
  client->setSignedIn(true);
  EXPECT_EQ(client->best("LastStage"), 9);
  client->setSignedIn(false);
  client->submitScore(11, "LastStage");
  EXPECT_EQ(client->best("LastStage"), 9);
}

TEST_F(GameServicesClientTest, AScoreForAnUnknownBoardIsRefused) {
  auto client = newClient();
  client->setSignedIn(true);
  client->submitScore(5, "Coins");
  client->setSignedIn(false);
  client->submitScore(6, "Coins");
  client->setSignedIn(true);

  EXPECT_EQ(client->best("Coins"), std::nullopt);
  EXPECT_EQ(client->leaderboardsScreen(), (std::vector<std::string>{"Highest stage: -", "Best time: -"}));
  int refusals = 0;
  for (const LogLine& line : log.lines()) {
    refusals += line.level == LogLevel::Error && line.text.find("\"Coins\"") != std::string::npos;
  }
  EXPECT_EQ(refusals, 2);
}

TEST_F(GameServicesClientTest, TheLeaderboardsScreenListsEachBoardsBest) {
  auto client = newClient();
  client->setSignedIn(true);
  client->submitScore(12, "LastStage");
  EXPECT_FALSE(client->leaderboardsOnScreen());
  client->showLeaderboards();
  client->showLeaderboards();
  EXPECT_TRUE(client->leaderboardsOnScreen());
  EXPECT_EQ(client->leaderboardsShown(), 2);
  EXPECT_EQ(client->leaderboardsScreen(), (std::vector<std::string>{"Highest stage: 12", "Best time: -"}));
  client->closeLeaderboards();
  EXPECT_FALSE(client->leaderboardsOnScreen());
}

}  // namespace
}  // namespace esc
