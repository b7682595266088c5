#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace esc {

class Log;
class SqliteDatabase;

// Which way a leaderboard ranks its scores.
enum class ScoreOrder { HigherIsBetter, LowerIsBetter };

struct LeaderboardDefinition {
  std::string name;  // as the game names it, e.g. "LastStage"
  std::string title; // shown on the leaderboards screen
  ScoreOrder order = ScoreOrder::HigherIsBetter;
};

// A line of the leaderboards screen: a board and the player's best on it, if any.
struct LeaderboardRow {
  std::string title;
  std::optional<std::int64_t> best;
};

struct ScoreSubmission {
  std::string board;
  std::int64_t score = 0;
};

// The game-services client: sign-in, score submission and its own leaderboards screen. The
// leaderboards live in the save database (tables of their own), each keeping the player's best
// score by its order. A submission made while the player is not signed in waits in the
// database and is recorded once a sign-in succeeds, in the order made; nothing is dropped.
// A score for a board that is not defined is refused with a log line.
//
// Nothing waits on the database: a queued score or a best that cannot be written now (another
// program holds the lock, the disk is full, the file is read-only) is kept in memory (a kept
// queued score is still recorded at the next sign-in, a kept best still counts in best()) and
// is written from update() every ValueTable::kRetryInterval, with one error line when the
// trouble starts (a lock once it has lasted a retry interval) and one info line when the kept
// scores are written. Scores still kept when the client closes get one last try.
//
// A sign-in ends on the next frame (update()) as setSignInOutcome() says (success by default).
class GameServicesClient {
public:
  // `database` opens the save database on first use (the engine's saves are lazy).
  GameServicesClient(Log& log, std::function<SqliteDatabase&()> database);

  void defineLeaderboard(LeaderboardDefinition definition);

  bool isSignedIn() const { return signedIn_; }
  void signIn();
  void submitScore(std::int64_t score, std::string_view board);
  void showLeaderboards();

  ~GameServicesClient();
  GameServicesClient(const GameServicesClient&) = delete;
  GameServicesClient& operator=(const GameServicesClient&) = delete;

  // The frame loop's hook: a sign-in started before this frame ends; kept scores get their try.
  void update();

  // The player's best on a board, as recorded.
  std::optional<std::int64_t> best(std::string_view board);
  // The leaderboards screen: one row per board, in the order they were defined.
  std::vector<LeaderboardRow> leaderboardRows();
  // The same as text lines ("Highest stage: 3", "Best time: -").
  std::vector<std::string> leaderboardsScreen();
  bool leaderboardsOnScreen() const { return screenOpen_; }
  void closeLeaderboards() { screenOpen_ = false; }

  // Scripted control and records since the start.
  void setSignedIn(bool signedIn);
  void setSignInOutcome(bool succeeds) { signInSucceeds_ = succeeds; }
  // Every submitScore() call in order, refused ones included.
  const std::vector<ScoreSubmission>& submissions() const { return submissions_; }
  int leaderboardsShown() const { return leaderboardsShown_; }
  // Scores (queued or best) waiting in memory for the database.
  bool hasUnsaved() const { return !queued_.empty() || !bests_.empty() || !recordedIds_.empty(); }

private:
  const LeaderboardDefinition* definition(std::string_view board) const;
  void record(const ScoreSubmission& submission);
  void keepBest(const ScoreSubmission& submission);
  void flushPending();
  bool readQueue(std::vector<std::pair<std::int64_t, ScoreSubmission>>& rows);
  bool save();
  int writeKept(SqliteDatabase& database, std::string& why);
  void failedToSave(SqliteDatabase& database, int rc, const std::string& why);
  bool better(const LeaderboardDefinition& board, std::int64_t score, std::int64_t than) const;
  SqliteDatabase& db();

  Log& log_;
  std::function<SqliteDatabase&()> database_;
  std::vector<LeaderboardDefinition> boards_;
  bool signedIn_ = false;
  bool signInPending_ = false;
  bool signInSucceeds_ = true;
  bool screenOpen_ = false;
  std::vector<ScoreSubmission> submissions_;
  int leaderboardsShown_ = 0;
  std::vector<ScoreSubmission> queued_;      // made signed out, not yet in the queue table
  std::vector<ScoreSubmission> bests_;       // recorded, one per board, not yet in the best table
  std::vector<std::int64_t> recordedIds_;    // queue rows recorded, not yet deleted
  bool queueUnread_ = false;                 // signed in, but the queue table could not be read
  bool saveFailing_ = false;
  std::string lastProblem_;
  std::optional<std::chrono::steady_clock::time_point> failingSince_;
  std::chrono::steady_clock::time_point nextTry_{};
};

}  // namespace esc
