/*
 * Collects values in a pending map under a mutex and writes them to SQLite in batches from a
 * low-priority thread. The thread swaps the whole map out, commits it with the lock released, then
 * takes the lock again to publish the result. A failed batch is merged back into the pending map,
 * so a later commit covers it too. Two condition variables link the sides: one wakes the thread,
 * the other tells waiters that a try is over.
 */
#include "platform/store/ValueWriter.h"

#include <sqlite3.h>

#include "platform/store/BackgroundPriority.h"

namespace esc {

namespace {

using Clock = std::chrono::steady_clock;

// Synced checkpoints, the log cut back: all of it on this thread, where waiting is harmless.
constexpr const char* kWriterPragmas = "PRAGMA synchronous=NORMAL; PRAGMA journal_size_limit=4194304;";

// `why` is written only on failure, so text already in it survives a statement that succeeds.
int exec(sqlite3* db, const char* sql, std::string& why) {
  char* message = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  if (rc != SQLITE_OK)
    why = std::string(message ? message : sqlite3_errstr(rc)) + " (code " + std::to_string(rc) + ")";
  sqlite3_free(message);
  return rc;
}

// Extended codes keep the primary code in their low byte: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
// 0xff is 5, SQLITE_BUSY.
bool isLock(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

}  // namespace

ValueWriter::ValueWriter(std::filesystem::path file, std::string upsert)
    : file_(std::move(file)), upsert_(std::move(upsert)) {
  // Opened here, so that it meets the file layer the table met; a failure is tried again later.
  std::string ignored;
  open(ignored);
  // Started last, since run() uses the members set up above and the connection, opened with
  // NOMUTEX, must not serve two threads at once.
  thread_ = std::thread([this] { run(); });
}

ValueWriter::~ValueWriter() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  thread_.join();
  sqlite3_close_v2(db_);
}

ValueWriter::HandOver::HandOver(ValueWriter& writer, std::uint64_t number, bool wait)
    : writer_(&writer), number_(number), lock_(writer.mutex_, std::defer_lock) {
  if (wait) lock_.lock();
  else lock_.try_lock();
}

// The moved-from lock owns nothing, so that object's destructor returns early and the hand-over is
// counted once.
ValueWriter::HandOver::HandOver(HandOver&& other) noexcept
    : writer_(other.writer_), number_(other.number_), lock_(std::move(other.lock_)) {}

// Call only on a HandOver that tests true: the map is changed here without checking the lock.
void ValueWriter::HandOver::add(std::string_view key, const StoredValue& value) {
  Pending& pending = writer_->pending_;
  if (auto it = pending.find(key); it != pending.end()) it->second = value;
  else pending.emplace(std::string(key), value);
}

ValueWriter::HandOver::~HandOver() {
  if (!lock_.owns_lock()) return;
  ValueWriter& writer = *writer_;
  writer.submitted_ = number_;
  ++writer.requests_;
  writer.tryNow_ = true;
  // Clearing waiting_ under the lock means that of several hand-overs during one sleep only the
  // first notifies.
  const bool wake = writer.waiting_;
  writer.waiting_ = false;
  lock_.unlock();
  if (wake) writer.wake_.notify_one();
}

void ValueWriter::retryNow() {
  {
    std::lock_guard lock(mutex_);
    ++requests_;
    tryNow_ = true;
  }
  wake_.notify_one();
}

void ValueWriter::waitForTries() {
  std::unique_lock lock(mutex_);
  const std::uint64_t target = requests_;
  tried_.wait(lock, [&] { return served_ >= target; });
}

ValueWriter::Report ValueWriter::takeReport() {
  std::lock_guard lock(mutex_);
  Report report = report_;
  report_.recovered = 0;
  return report;
}

std::optional<ValueWriter::Report> ValueWriter::tryTakeReport() {
  std::unique_lock lock(mutex_, std::try_to_lock);
  if (!lock.owns_lock()) return std::nullopt;
  Report report = report_;
  report_.recovered = 0;
  return report;
}

void ValueWriter::run() {
  lowerThreadPriority();
  std::unique_lock lock(mutex_);
  while (!stop_) {
    if (pending_.empty()) {
      served_ = requests_;  // nothing left to try
      tried_.notify_all();
    }
    // Every request sets tryNow_, so while none is due all of them have been served.
    if (pending_.empty() || !(tryNow_ || !report_.failing || Clock::now() >= nextTry_)) {
      // The lock is held from the stop_ check until the wait releases it, so no stop or request
      // can slip in between unnoticed.
      waiting_ = true;
      if (pending_.empty()) wake_.wait(lock);
      else wake_.wait_until(lock, nextTry_);
      waiting_ = false;
      continue;
    }
    tryNow_ = false;
    // Read under the same lock as the swap. If requests_ is 5 here and 6 when the commit ends,
    // served_ becomes 5 and a waiter for 6 waits for the next try.
    const std::uint64_t serving = requests_;
    batch_.swap(pending_);
    const std::uint64_t number = submitted_;
    const auto started = Clock::now();
    lock.unlock();
    std::string why;
    const int rc = commit(batch_, why);
    lock.lock();
    served_ = serving;
    if (rc == SQLITE_OK) {
      if (report_.failing) report_.recovered = batch_.size();
      report_.failing = false;
      report_.committed = number;
      report_.why.clear();
      committed_.store(number, std::memory_order_release);
    } else {
      // With a=1 in the failed batch and a=2 pending, a=2 stays; merge leaves a=1 in batch_, which
      // is cleared below.
      pending_.merge(batch_);  // a value saved meanwhile stays the newer one
      if (!report_.failing) report_.failingSince = started;
      report_.failing = true;
      report_.code = rc;
      report_.why = why;
      // A lock was waited for already; anything else waits for the next save or the interval.
      nextTry_ = isLock(rc) ? Clock::now() : Clock::now() + kRetryInterval;
    }
    tried_.notify_all();
    lock.unlock();
    batch_.clear();  // outside the lock: the game's thread never waits for it
    lock.lock();
  }
}

int ValueWriter::open(std::string& why) {
  int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, static_cast<int>(kLockWait.count()));
    rc = exec(db_, kWriterPragmas, why);
  } else {
    why = std::string(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)) + " (code " + std::to_string(rc) + ")";
  }
  if (rc != SQLITE_OK) {
    // A failed open can still leave a handle that must be closed. The null db_ makes the next
    // commit() open the file again.
    sqlite3_close_v2(db_);
    db_ = nullptr;
  }
  return rc;
}

int ValueWriter::commit(const Pending& batch, std::string& why) {
  int rc = SQLITE_OK;
  if (!db_ && (rc = open(why)) != SQLITE_OK) return rc;
  // IMMEDIATE takes the write lock up front, so waiting for another writer happens before the
  // first row.
  if ((rc = exec(db_, "BEGIN IMMEDIATE", why)) != SQLITE_OK) return rc;
  sqlite3_stmt* stmt = nullptr;
  rc = sqlite3_prepare_v2(db_, upsert_.c_str(), -1, &stmt, nullptr);
  for (auto it = batch.begin(); rc == SQLITE_OK && it != batch.end(); ++it) {
    const StoredValue& value = it->second;
    // SQLITE_STATIC makes no copy of the key; the batch must stay unchanged until the statement is
    // finalized.
    sqlite3_bind_text64(stmt, 1, it->first.data(), it->first.size(), SQLITE_STATIC, SQLITE_UTF8);
    sqlite3_bind_int64(stmt, 2, value.kind);
    if (value.type == StoredValue::Type::Float) sqlite3_bind_double(stmt, 3, value.real);
    else sqlite3_bind_int64(stmt, 3, value.integer);
    rc = sqlite3_step(stmt);
    rc = rc == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(db_);
    sqlite3_reset(stmt);
  }
  // The message is read before finalize and ROLLBACK, which can replace it on the connection.
  if (rc != SQLITE_OK) why = std::string(sqlite3_errmsg(db_)) + " (code " + std::to_string(rc) + ")";
  sqlite3_finalize(stmt);
  if (rc == SQLITE_OK) rc = exec(db_, "COMMIT", why);
  if (rc != SQLITE_OK) {
    std::string ignored;
    exec(db_, "ROLLBACK", ignored);
  }
  return rc;
}

}  // namespace esc
