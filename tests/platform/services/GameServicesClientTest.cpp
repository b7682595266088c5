/*
 * Checks how scores travel from submitScore() to a best score per board, and what survives
 * restarts and a blocked save file. Signed out, a score goes to a queue table; a successful
 * sign-in moves the queue into the bests, and signed in, a score is recorded directly. When the
 * file cannot be written, the client keeps the changes in memory and update() tries again after a
 * retry interval. The fixture plays the restarts by closing the database and making new clients on
 * the same file, and a second connection or a faulty file layer supplies the trouble.
 */
#include "platform/services/GameServicesClient.h"

#include "platform/core/Log.h"
#include "platform/core/TempFolder.h"
#include "platform/store/SqliteDatabase.h"
#include "platform/store/ValueTable.h"

#include "../store/FaultVfs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace esc {
namespace {

class GameServicesClientTest : public ::testing::Test {
protected:
  ~GameServicesClientTest() override {
    // The file is closed before its folder goes, since some platforms refuse to delete an open
    // file. The error code overload keeps a failed cleanup from throwing out of the destructor.
    database_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  // A client as a fresh start of the game makes it: same database file, nothing in memory.
  std::unique_ptr<GameServicesClient> newClient() {
    // The client gets a function and not a database, so a client made after restart() reaches the
    // newly opened connection. The function captures the fixture, which must outlive the client.
    auto client = std::make_unique<GameServicesClient>(log, [this]() -> SqliteDatabase& { return database(); });
    client->defineLeaderboard({"LastStage", "Highest stage", ScoreOrder::HigherIsBetter});
    client->defineLeaderboard({"BestTime", "Best time", ScoreOrder::LowerIsBetter});
    return client;
  }

  // Closes the file, as the end of a run does.
  void restart() { database_.reset(); }

  SqliteDatabase& database() {
    // Opened on first use and again on the first use after restart(). References obtained before a
    // restart are dead after it.
    if (!database_) database_ = std::make_unique<SqliteDatabase>(folder_ / "save.db", log, "", "SaveStore");
    return *database_;
  }

  // Another program's connection to the save file, holding its write lock while it lives.
  std::unique_ptr<SqliteDatabase> otherWriter() {
    auto other = std::make_unique<SqliteDatabase>(folder_ / "save.db", otherLog, "", "Other");
    std::string why;
    // IMMEDIATE takes the write lock at once instead of at the first write. The transaction is
    // never committed, and destroying the connection ends it and frees the lock. 0 is SQLite's
    // code for success.
    EXPECT_EQ(other->tryExec("BEGIN IMMEDIATE", why), 0) << why;
    return other;
  }

  // One update after a retry interval, as the Services phase gives it.
  static void updateLater(GameServicesClient& client) {
    // The extra 20 ms carry the wait safely past the interval, as an update that came too early
    // would not try to write.
    std::this_thread::sleep_for(ValueTable::kRetryInterval + std::chrono::milliseconds(20));
    client.update();
  }

  // Expects text in column 0 and an integer in column 1, and joins the rows as
  // "LastStage=1,BestTime=30". No rows give an empty string.
  std::string rows(std::string_view sql) {
    std::string text;
    auto query = database().query(sql);
    while (query.step()) text += (text.empty() ? "" : ",") + std::string(query.columnText(0)) + "=" + std::to_string(query.columnInt64(1));
    return text;
  }

  int lines(LogLevel level, std::string_view part) const {
    int count = 0;
    // Each comparison adds 0 or 1, so this counts the lines that have both the level and the text.
    for (const LogLine& line : log.lines()) count += line.level == level && line.text.find(part) != std::string::npos;
    return count;
  }

  Log log;
  // Kept apart so that messages from the other connection do not enter the counts made by lines().
  Log otherLog;

private:
  std::filesystem::path folder_ = makeTemporaryFolder("escapade-services-");
  std::unique_ptr<SqliteDatabase> database_;
};

// Uses the same form as rows(), with the submissions in the order of the calls.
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
  // The negative scores show that a board does not start from 0, which would beat both -2 and -7.
  // The largest 64-bit value shows that scores are not narrowed on the way.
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
    // The rows outlast the client of this round. Left in place, the 5 from the first case would
    // beat the -2 expected from the second.
    database().exec("DELETE FROM leaderboard_best");
  }
}

TEST_F(GameServicesClientTest, SubmissionsAreListedInCallOrderWhateverTheSignIn) {
  auto client = newClient();
  client->submitScore(1, "LastStage");
  client->submitScore(999, "BestTime");
  client->setSignedIn(true);
  client->submitScore(2, "LastStage");
  // The list holds every accepted call, including those still queued and those that beat nothing.
  EXPECT_EQ(joined(client->submissions()), "LastStage=1,BestTime=999,LastStage=2");
}

TEST_F(GameServicesClientTest, ASignInEndsOnTheNextUpdateAndRecordsTheQueue) {
  auto client = newClient();
  client->signIn();
  client->submitScore(4, "LastStage");
  client->submitScore(20, "BestTime");
  // signIn() only starts the attempt. Until update() ends it, scores are queued and the boards
  // have no best.
  EXPECT_FALSE(client->isSignedIn());
  EXPECT_EQ(client->best("LastStage"), std::nullopt);

  client->update();
  EXPECT_TRUE(client->isSignedIn());
  EXPECT_EQ(client->best("LastStage"), 4);
  EXPECT_EQ(client->best("BestTime"), 20);

  // Recording has to empty the queue table too, or the same scores would be taken up again at the
  // next sign-in.
  auto waiting = database().query("SELECT COUNT(*) FROM leaderboard_queue");
  ASSERT_TRUE(waiting.step());
  EXPECT_EQ(waiting.columnInt64(0), 0);
}

TEST_F(GameServicesClientTest, TheQueueSurvivesARestartAndIsRecordedAfterTheSignIn) {
  {
    // The block destroys this client before the database is closed under it.
    auto client = newClient();
    client->submitScore(7, "LastStage");
    client->submitScore(3, "LastStage");
    client->submitScore(50, "BestTime");
    client->submitScore(45, "BestTime");
  }
  restart();
  auto client = newClient();
  // The list of submissions lives in memory and starts empty in each client, whereas the queue
  // comes back from the file.
  EXPECT_TRUE(client->submissions().empty());
  EXPECT_EQ(client->best("LastStage"), std::nullopt);
  client->signIn();
  client->update();
  // The queue is judged by each board's order and not by arrival: 7 stands against the later 3,
  // while 45 replaces 50.
  EXPECT_EQ(client->best("LastStage"), 7);
  EXPECT_EQ(client->best("BestTime"), 45);
}

TEST_F(GameServicesClientTest, AFailedSignInKeepsTheQueueForTheNextOne) {
  auto client = newClient();
  client->setSignInOutcome(false);
  client->signIn();
  client->submitScore(6, "LastStage");
  // Ends the attempt with the failure set above. The queued 6 stays for the next attempt and is
  // not submitted again.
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
  // Switches the state directly, so the queue is recorded within this call and no update() is
  // needed.
  client->setSignedIn(true);
  EXPECT_EQ(client->best("LastStage"), 9);
  client->setSignedIn(false);
  client->submitScore(11, "LastStage");
  // 11 would be the better score, but it was submitted signed out and is only queued.
  EXPECT_EQ(client->best("LastStage"), 9);
}

TEST_F(GameServicesClientTest, AScoreForAnUnknownBoardIsRefused) {
  auto client = newClient();
  client->setSignedIn(true);
  client->submitScore(5, "Coins");
  client->setSignedIn(false);
  client->submitScore(6, "Coins");
  // Had the 6 been queued while signed out, this sign-in would bring it up again. Exactly two
  // refusals in the log show that it was turned away at submission.
  client->setSignedIn(true);

  EXPECT_EQ(client->best("Coins"), std::nullopt);
  // A dash stands for a board without a score, and an undefined board gets no line.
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
  // Showing twice counted twice but opened one screen, so a single close is enough.
  client->closeLeaderboards();
  EXPECT_FALSE(client->leaderboardsOnScreen());
}

TEST_F(GameServicesClientTest, ScoresQueuedUnderAnotherWritersLockAreKeptAndWrittenOnceItEnds) {
  auto client = newClient();
  // Written before the lock is taken, so this score is in the file while the next two stay in
  // memory.
  client->submitScore(1, "LastStage");
  auto other = otherWriter();
  client->submitScore(8, "LastStage");
  client->submitScore(30, "BestTime");
  EXPECT_TRUE(client->hasUnsaved());
  updateLater(*client);
  updateLater(*client);
  // Several attempts fail while the lock lasts, but the trouble is reported once and not at every
  // retry.
  EXPECT_EQ(lines(LogLevel::Error, "could not save scores"), 1);

  other.reset();
  updateLater(*client);
  EXPECT_FALSE(client->hasUnsaved());
  EXPECT_EQ(lines(LogLevel::Info, "saved the kept scores"), 1);
  // Ordered by id, this shows that the scores kept in memory went in behind the one already
  // stored, in the order of their calls.
  EXPECT_EQ(rows("SELECT board, score FROM leaderboard_queue ORDER BY id"), "LastStage=1,LastStage=8,BestTime=30");

  restart();
  auto next = newClient();
  next->setSignedIn(true);
  EXPECT_EQ(next->best("LastStage"), 8);
  EXPECT_EQ(next->best("BestTime"), 30);
  EXPECT_EQ(rows("SELECT board, score FROM leaderboard_queue"), "");
}

TEST_F(GameServicesClientTest, AQueueDrainedUnderAnotherWritersLockIsRecordedOnceAndWrittenLater) {
  auto client = newClient();
  client->submitScore(4, "LastStage");
  client->submitScore(50, "BestTime");
  auto other = otherWriter();
  client->submitScore(6, "LastStage");  // kept in memory, behind the two in the file

  client->signIn();
  // The lock stops writes but not reads, so the two rows in the file and the score in memory are
  // all recorded: 4 and 6 give 6, and 50 stands alone.
  client->update();
  EXPECT_EQ(client->best("LastStage"), 6);
  EXPECT_EQ(client->best("BestTime"), 50);
  client->submitScore(40, "BestTime");
  // Lower is better on this board, so 40 replaces 50 although neither has been written to the best
  // table yet.
  EXPECT_EQ(client->best("BestTime"), 40);

  // A second sign-in while the rows are still in the file records none of them again.
  client->setSignedIn(false);
  client->setSignedIn(true);
  updateLater(*client);
  EXPECT_EQ(lines(LogLevel::Error, "could not save scores"), 1);
  EXPECT_EQ(joined(client->submissions()), "LastStage=4,BestTime=50,LastStage=6,BestTime=40");

  other.reset();
  updateLater(*client);
  EXPECT_FALSE(client->hasUnsaved());
  // The late write has to do both halves, removing the old queue rows and storing the bests. Queue
  // rows left behind would be recorded again after a restart.
  EXPECT_EQ(rows("SELECT board, score FROM leaderboard_queue"), "");
  EXPECT_EQ(rows("SELECT board, score FROM leaderboard_best ORDER BY board"), "BestTime=40,LastStage=6");
}

TEST_F(GameServicesClientTest, ScoresKeptThroughAFaultAreRecordedAndWrittenOnceItEnds) {
  struct Case {
    const char* fault;
    // A pointer to the member that switches the fault on, so one loop can run the same steps under
    // different faults.
    std::atomic<bool> store_test::FaultVfs::*flag;
    int linesWhileFailing;  // a lock is worth a line only once it has lasted a retry interval
  };
  const Case cases[] = {
      {"disk full", &store_test::FaultVfs::diskFull, 1},
      {"lock held elsewhere", &store_test::FaultVfs::locksTaken, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    log.clear();
    {
      // Created before the client first opens the database, and destroyed only after both the
      // client and the connection are gone.
      store_test::FaultVfs faults;
      auto client = newClient();
      client->submitScore(2, "LastStage");
      // The member access binds first, so this sets whichever flag the case points to.
      faults.*c.flag = true;
      client->submitScore(5, "LastStage");
      EXPECT_EQ(lines(LogLevel::Error, "GameServicesClient: could not save scores"), c.linesWhileFailing);
      client->setSignedIn(true);
      client->submitScore(70, "BestTime");
      // The bests are right at once although nothing can be written, because they are held in
      // memory until the fault ends.
      EXPECT_EQ(client->best("LastStage"), 5);
      EXPECT_EQ(client->best("BestTime"), 70);
      EXPECT_TRUE(client->hasUnsaved());

      faults.clear();
      updateLater(*client);
      EXPECT_FALSE(client->hasUnsaved());
      EXPECT_EQ(lines(LogLevel::Error, "GameServicesClient: could not save scores"), c.linesWhileFailing);
      // The message about recovery appears only if a failure was reported: one of each for the
      // full disk, none of either for the short lock.
      EXPECT_EQ(lines(LogLevel::Info, "GameServicesClient: saved the kept scores"), c.linesWhileFailing);
      client.reset();
      // Closing the connection here makes the checks below read the file afresh, outside the
      // fault, so they see what was really stored.
      restart();
    }
    EXPECT_EQ(rows("SELECT board, score FROM leaderboard_best ORDER BY board"), "BestTime=70,LastStage=5");
    EXPECT_EQ(rows("SELECT board, score FROM leaderboard_queue"), "");
    database().exec("DELETE FROM leaderboard_best");
    // Leaves no connection open, so the next case opens its own with its FaultVfs already in
    // place.
    restart();
  }
}

TEST_F(GameServicesClientTest, ScoresStillLockedOutAtCloseAreNamedAsLost) {
  auto client = newClient();
  client->submitScore(1, "LastStage");
  auto other = otherWriter();
  client->submitScore(9, "LastStage");
  // Destroying the client is its last chance to write, and the lock is still held. The 1 reached
  // the file earlier, so just the 9 is lost, and without a sign-in there are no bests to lose.
  client.reset();
  EXPECT_EQ(lines(LogLevel::Error, "could not save 1 queued and 0 best scores"), 1);
}

}  // namespace
}  // namespace esc
