#include "platform/store/SqliteDatabase.h"

#include <sqlite3.h>

#include <chrono>
#include <system_error>
#include <thread>

#include "platform/core/Log.h"

namespace esc {

namespace {

// The only other writer is our own checkpointer thread, which holds the write lock for a
// moment at most (see restartWal()), so the game's thread retries in short steps instead of
// SQLite's default millisecond sleeps, and gives up after about two seconds.
int shortBusyHandler(void*, int attempt) {
  if (attempt < 2000) {
    std::this_thread::sleep_for(std::chrono::microseconds(attempt < 100 ? 10 : 1000));
    return 1;
  }
  return 0;
}

constexpr const char* kRestartTable =
    "CREATE TABLE IF NOT EXISTS escapade_wal_restart(id INTEGER PRIMARY KEY, n INTEGER NOT NULL);";

std::string errorText(sqlite3* db, int rc) {
  std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  text += " (code " + std::to_string(rc) + ")";
  return text;
}

// Runs SQL on a raw connection; on failure fills `why`.
bool execRaw(sqlite3* db, const char* sql, std::string& why) {
  char* message = nullptr;
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  if (rc == SQLITE_OK) return true;
  why = std::string(sql) + ": " + (message ? message : sqlite3_errstr(rc)) + " (code " +
        std::to_string(rc) + ")";
  sqlite3_free(message);
  return false;
}

// Runs a PRAGMA returning one text row; returns false (and fills `why`) on error.
bool pragmaText(sqlite3* db, const char* sql, std::string& result, std::string& why) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) {
    why = std::string(sql) + ": " + errorText(db, rc);
    return false;
  }
  result.clear();
  int rows = 0;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(stmt, 0);
    if (rows++ > 0) result += "; ";
    result += text ? reinterpret_cast<const char*>(text) : "";
  }
  if (rc != SQLITE_DONE) {
    why = std::string(sql) + ": " + errorText(db, rc);
    sqlite3_finalize(stmt);
    return false;
  }
  sqlite3_finalize(stmt);
  return true;
}

std::filesystem::path withSuffix(const std::filesystem::path& path, std::string_view suffix) {
  std::filesystem::path result = path;
  result += std::string(suffix);
  return result;
}

constexpr std::string_view kCompanions[] = {"-wal", "-shm", "-journal"};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Opening

SqliteDatabase::SqliteDatabase(std::filesystem::path path, Log& log, std::string_view schema,
                               std::string what)
    : path_(std::move(path)), log_(log), what_(std::move(what)) {
  std::string why;
  db_ = tryOpen(path_, schema, why);
  if (!db_) {
    std::error_code ec;
    bool present = std::filesystem::exists(std::filesystem::symlink_status(path_, ec));
    if (present) {
      std::string movedTo;
      if (moveAside(movedTo)) {
        log_.error(what_ + ": database " + path_.string() + " is unusable (" + why +
                   "); moved it aside to " + movedTo + " and started a fresh one");
        db_ = tryOpen(path_, schema, why);
      } else {
        log_.error(what_ + ": database " + path_.string() + " is unusable (" + why +
                   ") and could not be moved aside (" + movedTo + ")");
      }
    }
    if (!db_) {
      log_.error(what_ + ": cannot create database " + path_.string() + " (" + why +
                 "); using an in-memory database, nothing will be kept");
      inMemory_ = true;
      std::string memoryWhy;
      db_ = tryOpen(":memory:", schema, memoryWhy);
      if (!db_) log_.error(what_ + ": even the in-memory database failed (" + memoryWhy + ")");
    }
  }
  if (db_ && !inMemory_) startCheckpointer();
}

sqlite3* SqliteDatabase::tryOpen(const std::filesystem::path& path, std::string_view schema,
                                 std::string& why) {
  sqlite3* db = nullptr;
  const bool memory = path == ":memory:";
  int rc = sqlite3_open_v2(path.c_str(), &db,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  auto failWith = [&](std::string text) -> sqlite3* {
    why = std::move(text);
    sqlite3_close_v2(db);
    return nullptr;
  };
  if (rc != SQLITE_OK) return failWith("cannot open: " + errorText(db, rc));
  sqlite3_extended_result_codes(db, 1);
  // Until the file is known to be good, closing must not checkpoint (and so rewrite or delete)
  // a -wal that may belong to a damaged file about to be moved aside.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  if (sqlite3_db_readonly(db, "main") == 1) return failWith("the file is read-only");
  sqlite3_busy_handler(db, &shortBusyHandler, nullptr);

  std::string result;
  if (!memory) {
    if (!pragmaText(db, "PRAGMA journal_mode=WAL", result, why)) return failWith(why);
    if (result != "wal") return failWith("cannot switch to WAL journal mode (got " + result + ")");
    if (!pragmaText(db, "PRAGMA quick_check", result, why)) return failWith(why);
    if (result != "ok") return failWith("quick_check failed: " + result.substr(0, 200));
    if (!execRaw(db,
                 "PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0;"
                 " PRAGMA journal_size_limit=4194304;",
                 why))
      return failWith(why);
  }
  if (!memory && !execRaw(db, kRestartTable, why)) return failWith(why);
  if (!schema.empty() && !execRaw(db, std::string(schema).c_str(), why)) return failWith(why);
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  if (!memory) sqlite3_wal_hook(db, &SqliteDatabase::walHook, this);
  return db;
}

bool SqliteDatabase::moveAside(std::string& movedTo) {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (int n = 1; n < 100000; ++n) {
    const fs::path target = withSuffix(path_, ".corrupt-" + std::to_string(n));
    bool taken = fs::exists(fs::symlink_status(target, ec));
    for (std::string_view companion : kCompanions)
      taken = taken || fs::exists(fs::symlink_status(withSuffix(target, companion), ec));
    if (taken) continue;
    fs::rename(path_, target, ec);
    if (ec) {
      movedTo = "rename to " + target.string() + " failed: " + ec.message();
      return false;
    }
    for (std::string_view companion : kCompanions) {
      const fs::path from = withSuffix(path_, companion);
      if (fs::exists(fs::symlink_status(from, ec))) fs::rename(from, withSuffix(target, companion), ec);
    }
    movedTo = target.string();
    return true;
  }
  movedTo = "no free .corrupt-N name";
  return false;
}

SqliteDatabase::~SqliteDatabase() {
  stopCheckpointer();
  logBackgroundErrors();
  statements_.clear();
  if (db_) {
    sqlite3_wal_hook(db_, nullptr, nullptr);
    sqlite3_close_v2(db_);
  }
}

void SqliteDatabase::StmtDeleter::operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }

// ---------------------------------------------------------------------------------------------
// Statements

static_assert(static_cast<int>(SqliteDatabase::ColumnType::Integer) == SQLITE_INTEGER);
static_assert(static_cast<int>(SqliteDatabase::ColumnType::Float) == SQLITE_FLOAT);
static_assert(static_cast<int>(SqliteDatabase::ColumnType::Text) == SQLITE_TEXT);
static_assert(static_cast<int>(SqliteDatabase::ColumnType::Blob) == SQLITE_BLOB);
static_assert(static_cast<int>(SqliteDatabase::ColumnType::Null) == SQLITE_NULL);

void SqliteDatabase::logSqliteError(std::string_view action, std::string_view sql, int rc) {
  log_.error(what_ + ": " + std::string(action) + " failed for \"" + std::string(sql) + "\": " +
             errorText(db_, rc));
}

bool SqliteDatabase::exec(std::string_view sql) {
  logBackgroundErrors();
  if (!db_) return false;
  std::string why;
  if (execRaw(db_, std::string(sql).c_str(), why)) return true;
  log_.error(what_ + ": " + why);
  return false;
}

SqliteDatabase::Query SqliteDatabase::query(std::string_view sql) {
  logBackgroundErrors();
  if (!db_) return Query(this, nullptr, sql);
  auto it = statements_.find(std::string(sql));
  if (it == statements_.end()) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()),
                                SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK || !stmt) {
      sqlite3_finalize(stmt);
      logSqliteError("prepare", sql, rc);
      return Query(this, nullptr, sql);
    }
    it = statements_.emplace(std::string(sql), std::unique_ptr<sqlite3_stmt, StmtDeleter>(stmt))
             .first;
  }
  return Query(this, it->second.get(), it->first);
}

int SqliteDatabase::changes() const { return db_ ? sqlite3_changes(db_) : 0; }

SqliteDatabase::Query::Query(SqliteDatabase* db, sqlite3_stmt* stmt, std::string_view sql)
    : db_(db), stmt_(stmt), sql_(sql), ok_(stmt != nullptr) {}

SqliteDatabase::Query::Query(Query&& other) noexcept
    : db_(other.db_), stmt_(other.stmt_), sql_(other.sql_), ok_(other.ok_) {
  other.stmt_ = nullptr;
}

SqliteDatabase::Query::~Query() {
  if (stmt_) {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
}

void SqliteDatabase::Query::fail(const char* action, int rc) {
  if (ok_) db_->logSqliteError(action, sql_, rc);
  ok_ = false;
}

SqliteDatabase::Query& SqliteDatabase::Query::bind(int index, std::int64_t value) {
  if (!ok_) return *this;
  int rc = sqlite3_bind_int64(stmt_, index, value);
  if (rc != SQLITE_OK) fail("bind", rc);
  return *this;
}

SqliteDatabase::Query& SqliteDatabase::Query::bind(int index, double value) {
  if (!ok_) return *this;
  int rc = sqlite3_bind_double(stmt_, index, value);
  if (rc != SQLITE_OK) fail("bind", rc);
  return *this;
}

SqliteDatabase::Query& SqliteDatabase::Query::bind(int index, std::string_view text) {
  if (!ok_) return *this;
  int rc = sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  if (rc != SQLITE_OK) fail("bind", rc);
  return *this;
}

SqliteDatabase::Query& SqliteDatabase::Query::bindBlob(int index, std::span<const std::uint8_t> bytes) {
  if (!ok_) return *this;
  int rc = sqlite3_bind_blob64(stmt_, index, bytes.empty() ? "" : static_cast<const void*>(bytes.data()),
                               bytes.size(), SQLITE_TRANSIENT);
  if (rc != SQLITE_OK) fail("bind", rc);
  return *this;
}

SqliteDatabase::Query& SqliteDatabase::Query::bindNull(int index) {
  if (!ok_) return *this;
  int rc = sqlite3_bind_null(stmt_, index);
  if (rc != SQLITE_OK) fail("bind", rc);
  return *this;
}

bool SqliteDatabase::Query::step() {
  if (!ok_) return false;
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) fail("step", rc);
  return false;
}

bool SqliteDatabase::Query::run() {
  while (step()) {
  }
  return ok_;
}

SqliteDatabase::ColumnType SqliteDatabase::Query::columnType(int column) const {
  return static_cast<ColumnType>(stmt_ ? sqlite3_column_type(stmt_, column) : SQLITE_NULL);
}

std::int64_t SqliteDatabase::Query::columnInt64(int column) const {
  return stmt_ ? sqlite3_column_int64(stmt_, column) : 0;
}

double SqliteDatabase::Query::columnDouble(int column) const {
  return stmt_ ? sqlite3_column_double(stmt_, column) : 0.0;
}

std::string_view SqliteDatabase::Query::columnText(int column) const {
  if (!stmt_) return {};
  const unsigned char* text = sqlite3_column_text(stmt_, column);
  if (!text) return {};
  return {reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))};
}

std::span<const std::uint8_t> SqliteDatabase::Query::columnBlob(int column) const {
  if (!stmt_) return {};
  const void* blob = sqlite3_column_blob(stmt_, column);
  if (!blob) return {};
  return {static_cast<const std::uint8_t*>(blob), static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))};
}

// ---------------------------------------------------------------------------------------------
// Background checkpoints

int SqliteDatabase::walHook(void* self, sqlite3*, const char*, int pages) {
  // Runs on the owning thread after each commit: only wakes the checkpointer, never waits for it.
  if (pages >= kCheckpointPages) static_cast<SqliteDatabase*>(self)->requestCheckpoint();
  return SQLITE_OK;
}

void SqliteDatabase::requestCheckpoint() {
  if (!checkpointer_.joinable() || pendingRequest_.exchange(true)) return;
  {
    std::lock_guard lock(mutex_);
    requested_ = true;
  }
  wake_.notify_one();
}

void SqliteDatabase::startCheckpointer() { checkpointer_ = std::thread([this] { checkpointerMain(); }); }

void SqliteDatabase::stopCheckpointer() {
  if (!checkpointer_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  checkpointer_.join();
}

void SqliteDatabase::checkpointerMain() {
  auto report = [this](std::string text) {
    std::lock_guard lock(mutex_);
    if (!backgroundErrors_.empty()) backgroundErrors_ += '\n';
    backgroundErrors_ += what_ + ": background checkpoint: " + text;
    hasBackgroundErrors_ = true;
  };

  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    report("cannot open " + path_.string() + ": " + errorText(db, rc));
    sqlite3_close_v2(db);
    db = nullptr;
  } else {
    sqlite3_extended_result_codes(db, 1);
    std::string why;
    if (!execRaw(db,
                 "PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0;"
                 " PRAGMA journal_size_limit=4194304;",
                 why))
      report(why);
  }

  // After a checkpoint has caught up with the whole WAL, the next write starts the WAL over,
  // and SQLite syncs the new WAL header as part of that write. Make that write here, with a
  // dummy row, so the sync happens on this thread rather than in a save on the game's thread.
  // It only runs if the write lock is free right now; the game's thread would wait for it only
  // if it saved in that very moment (and then just for this one small commit).
  auto restartWal = [&] {
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return;
    std::string why;
    if (!execRaw(db,
                 "INSERT INTO escapade_wal_restart(id, n) VALUES(1, 1)"
                 " ON CONFLICT(id) DO UPDATE SET n = (n + 1) % 1000000;"
                 " COMMIT;",
                 why)) {
      report(why);
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
  };

  auto checkpoint = [&](bool final) {
    if (!db) return;
    int logFrames = 0;
    int done = 0;
    int result = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &done);
    if (result == SQLITE_OK) {
      ++checkpointsDone_;
      if (!final && logFrames > 0 && done == logFrames) restartWal();
    } else if ((result & 0xff) != SQLITE_BUSY && (result & 0xff) != SQLITE_LOCKED) {
      report(errorText(db, result));
    }
  };

  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || requested_; });
    const bool stopping = stop_;
    requested_ = false;
    lock.unlock();
    pendingRequest_ = false;
    checkpoint(stopping);  // when stopping, this is the final checkpoint
    lock.lock();
    if (stopping) break;
  }
  lock.unlock();
  if (db) sqlite3_close_v2(db);
}

void SqliteDatabase::logBackgroundErrors() {
  if (!hasBackgroundErrors_.load(std::memory_order_relaxed)) return;
  std::string errors;
  {
    std::lock_guard lock(mutex_);
    errors.swap(backgroundErrors_);
    hasBackgroundErrors_ = false;
  }
  std::size_t start = 0;
  while (start < errors.size()) {
    std::size_t end = errors.find('\n', start);
    if (end == std::string::npos) end = errors.size();
    log_.error(errors.substr(start, end - start));
    start = end + 1;
  }
}

}  // namespace esc
