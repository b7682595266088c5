#include "platform/services/GameServicesClient.h"

#include "platform/core/Log.h"
#include "platform/store/SqliteDatabase.h"

#include <algorithm>
#include <utility>

namespace esc {

namespace {

constexpr std::string_view schema =
    "CREATE TABLE IF NOT EXISTS leaderboard_best (board TEXT PRIMARY KEY NOT NULL, score INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS leaderboard_queue (id INTEGER PRIMARY KEY AUTOINCREMENT, board TEXT NOT NULL, "
    "score INTEGER NOT NULL);";

// ?3 is 1 when larger scores rank higher: only a better score replaces the best.
constexpr std::string_view recordBest =
    "INSERT INTO leaderboard_best (board, score) VALUES (?1, ?2) ON CONFLICT (board) DO UPDATE SET score = excluded.score "
    "WHERE (?3 = 1 AND excluded.score > leaderboard_best.score) OR (?3 = 0 AND excluded.score < leaderboard_best.score)";

}  // namespace

GameServicesClient::GameServicesClient(Log& log, std::function<SqliteDatabase&()> database)
    : log_(log), database_(std::move(database)) {}

void GameServicesClient::defineLeaderboard(LeaderboardDefinition definition) {
  const auto it = std::find_if(boards_.begin(), boards_.end(),
                               [&](const LeaderboardDefinition& board) { return board.name == definition.name; });
  if (it != boards_.end()) {
    *it = std::move(definition);
  } else {
    boards_.push_back(std::move(definition));
  }
}

void GameServicesClient::signIn() {
  if (signedIn_ || signInPending_) return;
  signInPending_ = true;
}

void GameServicesClient::submitScore(std::int64_t score, std::string_view board) {
  submissions_.push_back({std::string(board), score});
  if (!definition(board)) {
    log_.error("GameServicesClient: there is no leaderboard \"" + std::string(board) + "\"; the score is refused");
    return;
  }
  if (signedIn_) {
    record(submissions_.back());
    return;
  }
  db().query("INSERT INTO leaderboard_queue (board, score) VALUES (?1, ?2)").bind(1, board).bind(2, score).run();
}

void GameServicesClient::showLeaderboards() {
  ++leaderboardsShown_;
  screenOpen_ = true;
}

void GameServicesClient::update() {
  if (!signInPending_) return;
  signInPending_ = false;
  if (!signInSucceeds_) {
    log_.info("GameServicesClient: the sign-in failed; queued scores wait for the next one");
    return;
  }
  signedIn_ = true;
  flushPending();
}

std::optional<std::int64_t> GameServicesClient::best(std::string_view board) {
  auto query = db().query("SELECT score FROM leaderboard_best WHERE board = ?1");
  query.bind(1, board);
  if (!query.step()) return std::nullopt;
  return query.columnInt64(0);
}

std::vector<std::string> GameServicesClient::leaderboardsScreen() {
  std::vector<std::string> lines;
  lines.reserve(boards_.size());
  for (const LeaderboardDefinition& board : boards_) {
    const std::optional<std::int64_t> score = best(board.name);
    lines.push_back(board.title + ": " + (score ? std::to_string(*score) : "-"));
  }
  return lines;
}

void GameServicesClient::setSignedIn(bool signedIn) {
  signedIn_ = signedIn;
  signInPending_ = false;
  if (signedIn_) flushPending();
}

const LeaderboardDefinition* GameServicesClient::definition(std::string_view board) const {
  const auto it = std::find_if(boards_.begin(), boards_.end(),
                               [&](const LeaderboardDefinition& definition) { return definition.name == board; });
  return it == boards_.end() ? nullptr : &*it;
}

void GameServicesClient::record(const ScoreSubmission& submission) {
  const LeaderboardDefinition* board = definition(submission.board);
  if (!board) return;
  db().query(recordBest)
      .bind(1, submission.board)
      .bind(2, submission.score)
      .bind(3, board->order == ScoreOrder::HigherIsBetter ? 1 : 0)
      .run();
}

// Each entry leaves the queue once recorded; recording twice after a crash is harmless, since
// only a better score is kept.
void GameServicesClient::flushPending() {
  struct Queued {
    std::int64_t id;
    ScoreSubmission submission;
  };
  std::vector<Queued> queued;
  {
    auto query = db().query("SELECT id, board, score FROM leaderboard_queue ORDER BY id");
    while (query.step()) queued.push_back({query.columnInt64(0), {std::string(query.columnText(1)), query.columnInt64(2)}});
  }
  for (const Queued& entry : queued) {
    if (definition(entry.submission.board)) {
      record(entry.submission);
    } else {
      log_.error("GameServicesClient: a queued score for \"" + entry.submission.board +
                 "\" is dropped: there is no such leaderboard any more");
    }
    db().query("DELETE FROM leaderboard_queue WHERE id = ?1").bind(1, entry.id).run();
  }
}

SqliteDatabase& GameServicesClient::db() {
  SqliteDatabase& database = database_();
  if (!schemaReady_) schemaReady_ = database.exec(schema);
  return database;
}

}  // namespace esc
