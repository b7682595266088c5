/*
 * Keeps leaderboard scores in an SQLite database behind a sign-in that is settled on a later
 * update. A score for a known board joins the queue while signed out and competes for its board's
 * best while signed in; either way it is held in memory first and then written by save(). Signing
 * in turns queued scores, stored or in memory, into bests. A failed save leaves the scores in
 * memory, and update() tries again at intervals, with a last attempt in the destructor.
 */
#include "platform/services/GameServicesClient.h"

#include "platform/core/Log.h"
#include "platform/store/SqliteDatabase.h"
#include "platform/store/ValueTable.h"

#include <sqlite3.h>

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
  // Replacing in place keeps the board's position, which is also its row in leaderboardRows().
  if (it != boards_.end()) {
    *it = std::move(definition);
  } else {
    boards_.push_back(std::move(definition));
  }
}

void GameServicesClient::signIn() {
  // Only notes the request; the next update() settles it. A repeated call while signed in or
  // waiting changes nothing.
  if (signedIn_ || signInPending_) return;
  signInPending_ = true;
}

GameServicesClient::~GameServicesClient() {
  if (!hasUnsaved()) return;
  // The last chance: a lock may be given a moment now.
  SqliteDatabase& database = db();
  database.setLockWait(ValueTable::kCloseWait);
  save();
  // The client does not own the database, so the longer wait must not stay behind on it.
  database.setLockWait(std::chrono::milliseconds(0));
  // Queue rows recorded but not deleted are only recorded again at the next sign-in.
  if (queued_.empty() && bests_.empty()) return;
  log_.error("GameServicesClient: could not save " + std::to_string(queued_.size()) + " queued and " +
             std::to_string(bests_.size()) + " best scores to " + database.path().string() + " before closing (" +
             lastProblem_ + "); they are lost");
}

void GameServicesClient::submitScore(std::int64_t score, std::string_view board) {
  // Noted before the checks, so refused scores are among the submissions too.
  submissions_.push_back({std::string(board), score});
  if (!definition(board)) {
    log_.error("GameServicesClient: there is no leaderboard \"" + std::string(board) + "\"; the score is refused");
    return;
  }
  if (signedIn_) {
    record(submissions_.back());
    return;
  }
  // Written at once as well, so a score made while signed out can outlast the program and be
  // picked up by a later sign-in.
  queued_.push_back(submissions_.back());
  save();
}

void GameServicesClient::showLeaderboards() {
  ++leaderboardsShown_;
  screenOpen_ = true;
}

void GameServicesClient::update() {
  if (signInPending_) {
    signInPending_ = false;
    if (!signInSucceeds_) {
      log_.info("GameServicesClient: the sign-in failed; queued scores wait for the next one");
    } else {
      signedIn_ = true;
      flushPending();
    }
  }
  // Worked out after the sign-in step, which may just have read the queue or failed to.
  const bool queueDue = signedIn_ && queueUnread_;
  if (!queueDue && !hasUnsaved()) return;
  const auto now = std::chrono::steady_clock::now();
  if (now < nextTry_) return;
  // Set before the attempt, because a failed read of the queue does not pass through
  // failedToSave() and would otherwise be repeated on every update.
  nextTry_ = now + ValueTable::kRetryInterval;
  // flushPending() ends with a save, so this branch also writes whatever else is unsaved.
  if (queueDue) flushPending();
  else save();
}

std::optional<std::int64_t> GameServicesClient::best(std::string_view board) {
  std::optional<std::int64_t> score;
  {
    // Quiet: a file without the table yet, or one that cannot be read now, has no best in it.
    auto query = db().query("SELECT score FROM leaderboard_best WHERE board = ?1", SqliteDatabase::OnError::Quiet);
    query.bind(1, board);
    if (query.step()) score = query.columnInt64(0);
  }
  const LeaderboardDefinition* definition = this->definition(board);
  // Bests not yet written compete with the stored one: with 100 in the table and 120 in memory,
  // the answer is 120 where higher is better and 100 where lower is. Scores still queued for a
  // sign-in are not counted.
  for (const ScoreSubmission& kept : bests_)
    if (kept.board == board && (!score || (definition && better(*definition, kept.score, *score)))) score = kept.score;
  return score;
}

std::vector<LeaderboardRow> GameServicesClient::leaderboardRows() {
  std::vector<LeaderboardRow> rows;
  rows.reserve(boards_.size());
  for (const LeaderboardDefinition& board : boards_) rows.push_back({board.title, best(board.name)});
  return rows;
}

std::vector<std::string> GameServicesClient::leaderboardsScreen() {
  std::vector<std::string> lines;
  for (const LeaderboardRow& row : leaderboardRows()) {
    lines.push_back(row.title + ": " + (row.best ? std::to_string(*row.best) : "-"));
  }
  return lines;
}

void GameServicesClient::setSignedIn(bool signedIn) {
  // Takes effect at once, unlike signIn(), and cancels a sign-in still waiting for its update.
  signedIn_ = signedIn;
  signInPending_ = false;
  if (signedIn_) flushPending();
}

const LeaderboardDefinition* GameServicesClient::definition(std::string_view board) const {
  // The pointer returned leads into boards_, so it must not be kept across a defineLeaderboard()
  // call, which may move the elements.
  const auto it = std::find_if(boards_.begin(), boards_.end(),
                               [&](const LeaderboardDefinition& definition) { return definition.name == board; });
  return it == boards_.end() ? nullptr : &*it;
}

bool GameServicesClient::better(const LeaderboardDefinition& board, std::int64_t score, std::int64_t than) const {
  // Strict on both sides, so an equal score does not replace the one already held.
  return board.order == ScoreOrder::HigherIsBetter ? score > than : score < than;
}

// Bests are kept one per board until written: the table keeps only a better score, so the best
// of the kept ones is all it needs.
void GameServicesClient::record(const ScoreSubmission& submission) {
  keepBest(submission);
  save();
}

void GameServicesClient::keepBest(const ScoreSubmission& submission) {
  const LeaderboardDefinition* board = definition(submission.board);
  if (!board) return;
  const auto kept = std::find_if(bests_.begin(), bests_.end(),
                                 [&](const ScoreSubmission& best) { return best.board == submission.board; });
  if (kept == bests_.end()) {
    bests_.push_back(submission);
  } else if (better(*board, submission.score, kept->score)) {
    kept->score = submission.score;
  }
}

// Each entry leaves the queue once recorded; recording twice after a crash is harmless, since
// only a better score is kept. The bests and the deletions are written in one transaction.
void GameServicesClient::flushPending() {
  std::vector<std::pair<std::int64_t, ScoreSubmission>> rows;
  // A failed read leaves `rows` empty and the flag set, so the scores in memory are still handled
  // now and the stored ones later.
  queueUnread_ = !readQueue(rows);
  for (const auto& [id, submission] : rows) {
    // After a failed save the rows are still in the table and come back on the next read. Their
    // ids are remembered until a commit, so each is handled and logged once.
    if (std::find(recordedIds_.begin(), recordedIds_.end(), id) != recordedIds_.end()) continue;
    // Noted before the board is looked up, so a row for a board that no longer exists is deleted
    // too.
    recordedIds_.push_back(id);
    if (definition(submission.board)) {
      keepBest(submission);
    } else {
      log_.error("GameServicesClient: a queued score for \"" + submission.board +
                 "\" is dropped: there is no such leaderboard any more");
    }
  }
  // Those never written to the queue were made after every row in it.
  std::vector<ScoreSubmission> kept = std::move(queued_);
  // Must be empty before the save below, which would otherwise write these scores to the queue
  // table as well as to the bests.
  queued_.clear();
  for (const ScoreSubmission& submission : kept) keepBest(submission);
  save();
}

// False when the queue could not be read now (it is read again on a later update).
bool GameServicesClient::readQueue(std::vector<std::pair<std::int64_t, ScoreSubmission>>& rows) {
  SqliteDatabase& database = db();
  {
    auto exists = database.query("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'leaderboard_queue'",
                                 SqliteDatabase::OnError::Quiet);
    // No row has two meanings: if the query went well, the table does not exist yet and the queue
    // counts as read and empty; if it failed, the queue is still unread.
    if (!exists.step()) return exists.ok();
  }
  auto query = database.query("SELECT id, board, score FROM leaderboard_queue ORDER BY id", SqliteDatabase::OnError::Quiet);
  while (query.step()) rows.push_back({query.columnInt64(0), {std::string(query.columnText(1)), query.columnInt64(2)}});
  if (query.ok()) return true;
  // Drops a partial read, so the caller sees either the whole queue or none of it.
  rows.clear();
  return false;
}

// Writes what is kept, all or nothing, without waiting for a lock.
bool GameServicesClient::save() {
  if (!hasUnsaved()) return true;
  SqliteDatabase& database = db();
  if (!database.writable()) {
    // Passed on as a read-only error, which is not a lock, so it is logged on the first failure.
    failedToSave(database, SQLITE_READONLY, database.problem());
    return false;
  }
  std::string why;
  // IMMEDIATE takes the write lock at the start, so another writer is met here and not halfway
  // through the inserts.
  int rc = database.tryExec("BEGIN IMMEDIATE", why);
  if (rc == SQLITE_OK) {
    // The tables are created on the first save that gets this far; on later ones the statements do
    // nothing.
    rc = database.tryExec(schema, why);
    if (rc == SQLITE_OK) rc = writeKept(database, why);
    if (rc == SQLITE_OK) rc = database.tryExec("COMMIT", why);
    if (rc != SQLITE_OK) {
      // The rollback gets a string of its own, so `why` still holds the error that caused it.
      std::string ignored;
      database.tryExec("ROLLBACK", ignored);
    }
  }
  if (rc != SQLITE_OK) {
    failedToSave(database, rc, why);
    return false;
  }
  // Reached only after the commit. The remembered ids can go as well, because their rows are now
  // deleted.
  queued_.clear();
  bests_.clear();
  recordedIds_.clear();
  failingSince_.reset();
  // Recovery is logged only if the failure was, so a brief lock leaves no trace in the log.
  if (saveFailing_) {
    log_.info("GameServicesClient: saved the kept scores to " + database.path().string());
    saveFailing_ = false;
  }
  return true;
}

int GameServicesClient::writeKept(SqliteDatabase& database, std::string& why) {
  constexpr auto quiet = SqliteDatabase::OnError::Quiet;
  // Copies the error text and code out of the query, which is gone once the function returns.
  const auto failed = [&](const SqliteDatabase::Query& query) {
    why = query.failure();
    return query.code();
  };
  for (const ScoreSubmission& submission : queued_) {
    auto query = database.query("INSERT INTO leaderboard_queue (board, score) VALUES (?1, ?2)", quiet);
    if (!query.bind(1, submission.board).bind(2, submission.score).run()) return failed(query);
  }
  for (const ScoreSubmission& submission : bests_) {
    const LeaderboardDefinition* board = definition(submission.board);
    if (!board) continue;
    auto query = database.query(recordBest, quiet);
    // Parameter 3 selects the comparison: with 100 stored and 90 submitted, 0 replaces it and 1
    // keeps the 100.
    query.bind(1, submission.board).bind(2, submission.score).bind(3, board->order == ScoreOrder::HigherIsBetter ? 1 : 0);
    if (!query.run()) return failed(query);
  }
  for (std::int64_t id : recordedIds_) {
    auto query = database.query("DELETE FROM leaderboard_queue WHERE id = ?1", quiet);
    if (!query.bind(1, id).run()) return failed(query);
  }
  return SQLITE_OK;
}

void GameServicesClient::failedToSave(SqliteDatabase& database, int rc, const std::string& why) {
  const auto now = std::chrono::steady_clock::now();
  lastProblem_ = why;
  // Holds back update() only; a new submission calls save() directly and tries at once.
  nextTry_ = now + ValueTable::kRetryInterval;
  // Keeps the time of the first failure in a row; only a successful save resets it.
  if (!failingSince_) failingSince_ = now;
  // As the stores do: a lock taken for a moment is the normal case, worth a line once it
  // outlasts a retry.
  const int primary = rc & 0xff;
  // The low byte is the primary code, so extended codes count as well: SQLITE_BUSY_SNAPSHOT is
  // 517, and 517 & 0xff is 5, SQLITE_BUSY.
  const bool lock = primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
  // The first lock failure has lasted no time and stays quiet; one that still fails a full retry
  // interval later is logged. Other errors are logged at once, and after one line the rest stay
  // silent until a save succeeds.
  if (saveFailing_ || (lock && now - *failingSince_ < ValueTable::kRetryInterval)) return;
  log_.error("GameServicesClient: could not save scores to " + database.path().string() + " now (" + why +
             "); keeping them in memory and retrying");
  saveFailing_ = true;
}

// Asks the provider on each use, so no reference to the database is stored here.
SqliteDatabase& GameServicesClient::db() { return database_(); }

}  // namespace esc
