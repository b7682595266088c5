/*
 * Reads and writes keyed values in one SQL table, with two in-memory maps beside it: unsaved_
 * holds writes not yet known to be committed, known_ the values last seen in the file. A read asks
 * unsaved_, then the file, then known_. A write goes to the writer thread when there is one, and
 * is otherwise committed on the calling thread or kept for flush(). update(), retryNow() and
 * waitForWriter() take in the writer's report, which moves committed entries from unsaved_ to
 * known_ and sends failures to failedToWrite().
 */
#include "platform/store/ValueTable.h"

#include <sqlite3.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/store/ValueWriter.h"

namespace esc {

namespace {

using Type = SqliteDatabase::ColumnType;

// Reads the kind at firstColumn and the value in the column after it, so it serves both select_
// (from 0) and selectAll_ (from 1, after the key). For text, blob or null only the type is kept
// and both numbers stay 0.
StoredValue rowValue(const SqliteDatabase::Query& q, int firstColumn) {
  StoredValue value;
  value.kind = static_cast<int>(q.columnInt64(firstColumn));
  value.type = q.columnType(firstColumn + 1);
  if (value.type == Type::Integer) value.integer = q.columnInt64(firstColumn + 1);
  if (value.type == Type::Float) value.real = q.columnDouble(firstColumn + 1);
  return value;
}

}  // namespace

ValueTable::ValueTable(std::filesystem::path file, Log& log, const Layout& layout, DiskWork work)
    : log_(log), what_(layout.what), db_(std::move(file), log, layout.schema, std::string(layout.what), work) {
  const std::string table(layout.table);
  // Selecting a literal 0 keeps the column positions the same for tables without a kind.
  const std::string kind = layout.hasKind ? "kind" : "0";
  select_ = "SELECT " + kind + ", value FROM " + table + " WHERE key = ?1";
  selectAll_ = "SELECT key, " + kind + ", value FROM " + table;
  // Both forms number the value ?3, so upsert() can bind the same indexes for either. SQLite
  // counts parameters up to the highest number used, so binding ?2 succeeds even where the text
  // skips it.
  upsert_ = layout.hasKind ? "INSERT INTO " + table + "(key, kind, value) VALUES(?1, ?2, ?3)"
                             " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"
                           : "INSERT INTO " + table + "(key, value) VALUES(?1, ?3)"
                             " ON CONFLICT(key) DO UPDATE SET value = excluded.value";
  loadSnapshot();
  reportAccess();
  if (db_.writable()) startWriter();
}

ValueTable::~ValueTable() {
  if (writer_) {
    handOver({}, nullptr, true);
    writer_->waitForTries();
    takeWriterReport(true);
    // What its last try could not write gets the closing try below, on this connection.
    writer_.reset();
  }
  // The closing try: a file that is not writable gets one more reopen, and only here may this
  // connection wait for a lock. flush() returns without giving a reason when the file is not
  // writable, hence lastProblem_ is set before it.
  if (!unsaved_.empty()) {
    if (!db_.writable()) db_.reopen();
    if (!db_.writable()) lastProblem_ = db_.problem();
    db_.setLockWait(kCloseWait);
    flush();
  }
  if (unsaved_.empty()) return;
  std::string keys;
  for (const auto& [key, kept] : unsaved_) keys += (keys.empty() ? "\"" : ", \"") + key + "\"";
  log_.error(lead() + "could not save " + std::to_string(unsaved_.size()) + " values to " + db_.path().string() +
             " before closing (" + lastProblem_ + "); lost: " + keys);
}

std::string ValueTable::lead() const { return what_ + ": "; }

// Looks up by string_view first, so a std::string is built only for a key that is new to the map.
template <class Map, class Value>
void ValueTable::put(Map& values, std::string_view key, const Value& value) {
  if (auto it = values.find(key); it != values.end()) it->second = value;
  else values.emplace(std::string(key), value);
}

std::optional<StoredValue> ValueTable::read(std::string_view key) {
  if (auto it = unsaved_.find(key); it != unsaved_.end()) return it->second.value;
  if (db_.writable()) {
    auto q = db_.query(select_, SqliteDatabase::OnError::Quiet);
    q.bind(1, key);
    if (q.step()) {
      const StoredValue value = rowValue(q, 0);
      put(known_, key, value);
      readFailing_ = false;
      return value;
    }
    // Stepping ended without a row or an error, so the key is not in the file. It is dropped from
    // known_ as well, or a later failed read would bring the old value back.
    if (q.ok()) {
      if (auto it = known_.find(key); it != known_.end()) known_.erase(it);
      readFailing_ = false;
      return std::nullopt;
    }
    if (!readFailing_) {
      log_.error(lead() + "could not read " + db_.path().string() + " now (" + q.failure() +
                 "); using the values last read");
      readFailing_ = true;
    }
  }
  if (auto it = known_.find(key); it != known_.end()) return it->second;
  return std::nullopt;
}

void ValueTable::write(std::string_view key, const StoredValue& value) {
  ++writes_;
  if (writer_) {
    // Kept before the handover, so that read() returns the new value at once and handOver() can
    // find it later if the writer cannot take it now.
    put(unsaved_, key, Kept{value, writes_});
    if (!handOver(key, &value, false)) notHandedOver_.emplace_back(key);
    return;
  }
  // The single-statement path is taken only when nothing is kept. Otherwise the new value joins
  // the kept ones and flush() commits them together, which keeps saved_ a count of the first
  // writes without gaps.
  if (unsaved_.empty() && db_.writable()) {
    std::string why;
    const int rc = upsert(key, value, why);
    if (rc == SQLITE_OK) {
      saved_ = writes_;
      put(known_, key, value);
      return;
    }
    put(unsaved_, key, Kept{value, writes_});
    failedToWrite(rc, why, std::chrono::steady_clock::now());
    return;
  }
  put(unsaved_, key, Kept{value, writes_});
  flush();
}

// The writer's own count can be ahead of saved_, which moves only when a report is taken.
std::uint64_t ValueTable::savedCount() const { return writer_ ? writer_->committed() : saved_; }

void ValueTable::update() {
  if (writer_) {
    if (!notHandedOver_.empty()) handOver({}, nullptr, false);
    takeWriterReport(false);  // the writer tries again by itself
    return;
  }
  // A file that is not writable is tried again even when nothing is kept.
  if (unsaved_.empty() && db_.writable()) return;
  if (std::chrono::steady_clock::now() < nextTry_) return;
  retryNow();
}

void ValueTable::retryNow() {
  nextTry_ = std::chrono::steady_clock::now() + kRetryInterval;
  if (!db_.writable()) {
    db_.reopen();
    loadSnapshot();
    reportAccess();
    // This may create writer_, in which case the branch below runs instead of flush().
    if (db_.writable()) startWriter();
  }
  if (writer_) {
    handOver({}, nullptr, true);
    writer_->retryNow();
    takeWriterReport(true);
    return;
  }
  flush();
}

void ValueTable::waitForWriter() {
  if (!writer_) return;
  handOver({}, nullptr, true);
  writer_->waitForTries();
  takeWriterReport(true);
}

void ValueTable::startWriter() {
  if (db_.diskWork() != DiskWork::Background || writer_) return;
  writer_ = std::make_unique<ValueWriter>(db_.path(), upsert_);
  // Kept while the file could not be written: all of them go now.
  for (const auto& [key, kept] : unsaved_) notHandedOver_.push_back(key);
  handOver({}, nullptr, true);
}

bool ValueTable::handOver(std::string_view key, const StoredValue* value, bool wait) {
  // The number tells the writer that it now has all writes up to writes_, so the late ones must go
  // along in the same handover. If write 7 to "a" was refused and write 8 to "b" gets through, "a"
  // is added first, then "b", under number 8.
  ValueWriter::HandOver handOver = wait ? writer_->handOver(writes_) : writer_->tryHandOver(writes_);
  if (!handOver) return false;
  for (const std::string& late : notHandedOver_)
    if (auto it = unsaved_.find(late); it != unsaved_.end()) handOver.add(late, it->second.value);
  notHandedOver_.clear();
  if (value) handOver.add(key, *value);
  return true;
}

void ValueTable::takeWriterReport(bool wait) {
  std::optional<ValueWriter::Report> taken = wait ? writer_->takeReport() : writer_->tryTakeReport();
  if (!taken) return;
  const ValueWriter::Report& report = *taken;
  if (report.committed > saved_) {
    saved_ = report.committed;
    // An entry leaves only if its latest write is committed. With 5 committed, a key last written
    // as number 3 moves to known_, while one written as 4 and again as 6 stays, since the file
    // still holds its older value.
    for (auto it = unsaved_.begin(); it != unsaved_.end();) {
      if (it->second.number > saved_) {
        ++it;
        continue;
      }
      put(known_, it->first, it->second.value);
      it = unsaved_.erase(it);
    }
    db_.announceCommit();
  }
  if (report.failing) {
    failedToWrite(report.code, report.why, report.failingSince);
    return;
  }
  failingSince_.reset();
  if (writeFailing_ && report.recovered > 0) {
    log_.info(lead() + "saved " + std::to_string(report.recovered) + " kept values to " + db_.path().string());
    writeFailing_ = false;
  }
}

int ValueTable::upsert(std::string_view key, const StoredValue& value, std::string& why) {
  // Quiet, because callers pass the failure to failedToWrite(), which limits the log lines.
  auto q = db_.query(upsert_, SqliteDatabase::OnError::Quiet);
  q.bind(1, key).bind(2, value.kind);
  if (value.type == Type::Float) q.bind(3, value.real);
  else q.bind(3, value.integer);
  if (q.run()) return SQLITE_OK;
  why = q.failure();
  return q.code();
}

bool ValueTable::flush() {
  if (unsaved_.empty()) return true;
  if (!db_.writable()) return false;
  std::string why;
  // IMMEDIATE takes the write lock up front, so another connection's lock shows here, before any
  // value is written.
  int rc = db_.tryExec("BEGIN IMMEDIATE", why);
  if (rc == SQLITE_OK) {
    for (const auto& [key, kept] : unsaved_)
      if ((rc = upsert(key, kept.value, why)) != SQLITE_OK) break;
    if (rc == SQLITE_OK) rc = db_.tryExec("COMMIT", why);
    if (rc != SQLITE_OK) {
      // A separate string keeps the first failure's reason in `why`. The rollback is also needed
      // after a failed COMMIT, which can leave the transaction open.
      std::string ignored;
      db_.tryExec("ROLLBACK", ignored);
    }
  }
  if (rc != SQLITE_OK) {
    failedToWrite(rc, why, std::chrono::steady_clock::now());
    return false;
  }
  const std::size_t count = unsaved_.size();
  for (auto& [key, kept] : unsaved_) put(known_, key, kept.value);
  unsaved_.clear();
  saved_ = writes_;
  failingSince_.reset();
  if (writeFailing_) {
    log_.info(lead() + "saved " + std::to_string(count) + " kept values to " + db_.path().string());
    writeFailing_ = false;
  }
  return true;
}

void ValueTable::failedToWrite(int rc, const std::string& why, std::chrono::steady_clock::time_point since) {
  const auto now = std::chrono::steady_clock::now();
  lastProblem_ = why;
  nextTry_ = now + kRetryInterval;
  // Later failures of the same run keep the first time; a success resets it.
  if (!failingSince_) failingSince_ = since;
  // A lock taken for a moment (our own checkpointer, another program's quick write) is the
  // normal case of a kept save; it is worth a line once it outlasts a retry.
  const int primary = rc & 0xff;
  // The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT, 517, gives 5,
  // SQLITE_BUSY. A lock failing for 300 ms stays silent and one failing for 500 ms is logged,
  // while a full disk is logged at once.
  const bool lock = primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
  if (writeFailing_ || (lock && now - *failingSince_ < kRetryInterval)) return;
  log_.error(lead() + "could not save to " + db_.path().string() + " now (" + why +
             "); keeping unsaved values in memory and retrying");
  writeFailing_ = true;
}

// Without an open file known_ stays empty, so reads find only unsaved values. A failing step ends
// the loop quietly with the rows read so far.
void ValueTable::loadSnapshot() {
  known_.clear();
  if (!db_.handle()) return;
  auto q = db_.query(selectAll_, SqliteDatabase::OnError::Quiet);
  while (q.step()) known_.emplace(std::string(q.columnText(0)), rowValue(q, 1));
}

void ValueTable::reportAccess() {
  const SqliteDatabase::Access access = db_.access();
  // reported_ starts as ReadWrite, so a first open that succeeds logs nothing, and repeated
  // failing retries do not repeat their line.
  if (access == reported_) return;
  reported_ = access;
  const std::string path = db_.path().string();
  switch (access) {
    case SqliteDatabase::Access::ReadWrite:
      log_.info(lead() + path + " is writable again");
      break;
    case SqliteDatabase::Access::ReadOnly:
      lastProblem_ = db_.problem();
      log_.error(lead() + "cannot write " + path + " (" + db_.problem() +
                 "); running on the values it holds, keeping changes in memory and retrying");
      break;
    case SqliteDatabase::Access::None:
      lastProblem_ = db_.problem();
      log_.error(lead() + "cannot read " + path + " (" + db_.problem() +
                 "); running on defaults, keeping changes in memory and retrying");
      break;
  }
}

}  // namespace esc
