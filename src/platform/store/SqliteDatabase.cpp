#include "platform/store/SqliteDatabase.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

#include "platform/core/Log.h"
#include "platform/store/BackgroundPriority.h"

namespace esc {

namespace {

// The game's connection never syncs and never shrinks the WAL: a commit is in the operating
// system's hands once it returns, which a killed process cannot undo, while a sync (SQLite syncs
// the WAL header when a write starts the WAL over) or cutting a grown WAL back to its limit
// stalled saves by up to tens of milliseconds. The checkpointer's connection syncs the WAL
// before copying it into the database and the database after, so a power cut loses at most the
// commits since its last checkpoint and never leaves a torn file; it also cuts the WAL back.
constexpr const char* kGamePragmas = "PRAGMA synchronous=OFF; PRAGMA wal_autocheckpoint=0;";
// Without threads the one connection checkpoints too, and syncs then; its commits still do not.
constexpr const char* kOnCallerPragmas = "PRAGMA synchronous=NORMAL; PRAGMA journal_size_limit=4194304;";
constexpr int kOnCallerCheckpointPages = 1000;
// Past this the checkpointer empties the WAL file once it has caught up with it.
constexpr std::uintmax_t kWalLimitBytes = 4 << 20;
constexpr int kCheckpointerSetupWaitMs = 5000;
constexpr const char* kCheckpointerPragmas = "PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0;";
// The last connection to close checkpoints what is left and removes the WAL: with a sync.
constexpr const char* kClosingPragmas = "PRAGMA synchronous=NORMAL;";

std::string errorText(sqlite3* db, int rc) {
  std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  // For the file system's refusals, the system's own words say which one it was.
  const int primary = rc & 0xff;
  const int systemError = db ? sqlite3_system_errno(db) : 0;
  if ((primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR) && systemError != 0)
    text += ": " + std::string(std::strerror(systemError));
  text += " (code " + std::to_string(rc) + ")";
  return text;
}

// Runs SQL on a raw connection; on failure fills `why` (SQLite's words, not the SQL) and
// returns the result code.
int execRaw(sqlite3* db, const char* sql, std::string& why) {
  char* message = nullptr;
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  if (rc == SQLITE_OK) return rc;
  why = std::string(message ? message : sqlite3_errstr(rc)) + " (code " + std::to_string(rc) + ")";
  sqlite3_free(message);
  return rc;
}

// Runs a statement and joins the columns of its rows ("a|b; c|d"), binding `argument` (if
// any) to ?1. Returns the result code; on failure fills `why`.
int rowsText(sqlite3* db, const char* sql, std::string& result, std::string& why,
             std::string_view argument = {}) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) {
    why = errorText(db, rc);
    return rc;
  }
  if (!argument.empty())
    sqlite3_bind_text64(stmt, 1, argument.data(), argument.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  result.clear();
  int rows = 0;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    if (rows++ > 0) result += "; ";
    for (int column = 0; column < sqlite3_column_count(stmt); ++column) {
      const unsigned char* text = sqlite3_column_text(stmt, column);
      if (column > 0) result += '|';
      result += text ? reinterpret_cast<const char*>(text) : "";
    }
  }
  if (rc != SQLITE_DONE) {
    why = errorText(db, rc);
    sqlite3_finalize(stmt);
    return rc;
  }
  sqlite3_finalize(stmt);
  return SQLITE_OK;
}

// Codes that say the bytes themselves are bad; every other failure is about the moment (a
// lock, a full disk, permissions) and the file is kept.
bool isDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool isLock(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

std::filesystem::path withSuffix(const std::filesystem::path& path, std::string_view suffix) {
  std::filesystem::path result = path;
  result += std::string(suffix);
  return result;
}

// A URI naming `path` with `query`, for SQLite's file: form.
std::string fileUri(const std::filesystem::path& path, std::string_view query) {
  std::string uri = "file:";
  for (char c : std::filesystem::absolute(path).string()) {
    if (c == '%' || c == '?' || c == '#') {
      static constexpr char kHex[] = "0123456789abcdef";
      uri += '%';
      uri += kHex[static_cast<unsigned char>(c) >> 4];
      uri += kHex[static_cast<unsigned char>(c) & 15];
    } else {
      uri += c;
    }
  }
  uri += '?';
  uri += query;
  return uri;
}

constexpr std::string_view kCompanions[] = {"-wal", "-shm", "-journal"};

constexpr const char* kShapeOf =
    "SELECT name, type, \"notnull\", dflt_value, pk, hidden FROM pragma_table_xinfo(?1)";

}  // namespace

// ---------------------------------------------------------------------------------------------
// Opening

struct SqliteDatabase::Attempt {
  sqlite3* db = nullptr;
  Access access = Access::None;
  bool damaged = false;
  int code = SQLITE_OK;
  std::string why;
};

SqliteDatabase::SqliteDatabase(std::filesystem::path path, Log& log, std::string_view schema,
                               std::string what, DiskWork work)
    : path_(std::move(path)), log_(log), what_(std::move(what)),
      work_(ESCAPADE_STORE_THREADS ? work : DiskWork::OnCaller), schema_(schema) {
  learnShapes(schema);
  open();
}

void SqliteDatabase::learnShapes(std::string_view schema) {
  sqlite3* memory = nullptr;
  std::string why;
  std::string tables;
  if (sqlite3_open_v2(":memory:", &memory, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK ||
      (!schema.empty() && execRaw(memory, std::string(schema).c_str(), why) != SQLITE_OK) ||
      rowsText(memory, "SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name", tables, why) !=
          SQLITE_OK) {
    log_.error(what_ + ": the schema does not apply to an empty database (" + why + ")");
    sqlite3_close_v2(memory);
    return;
  }
  std::size_t start = 0;
  while (start < tables.size()) {
    std::size_t end = tables.find("; ", start);
    if (end == std::string::npos) end = tables.size();
    std::string name = tables.substr(start, end - start);
    std::string shape;
    rowsText(memory, kShapeOf, shape, why, name);
    shapes_.emplace_back(std::move(name), std::move(shape));
    start = end + 2;
  }
  sqlite3_close_v2(memory);
}

bool SqliteDatabase::hasForeignShape(sqlite3* db, std::string& why) const {
  for (const auto& [table, expected] : shapes_) {
    std::string type;
    if (rowsText(db, "SELECT type FROM sqlite_schema WHERE name = ?1", type, why, table) != SQLITE_OK) return false;
    if (type.empty()) continue;  // created by the schema
    std::string shape;
    if (type == "table" && rowsText(db, kShapeOf, shape, why, table) != SQLITE_OK) return false;
    if (type != "table" || shape != expected) {
      why = "its " + type + " \"" + table + "\" has a foreign shape (" + shape.substr(0, 200) + ")";
      return true;
    }
  }
  return false;
}

SqliteDatabase::Attempt SqliteDatabase::attempt(Mode mode) const {
  Attempt result;
  sqlite3* db = nullptr;
  int rc = SQLITE_OK;
  if (mode == Mode::Normal) {
    rc = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                         nullptr);
  } else if (mode == Mode::ReadOnly) {
    rc = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  } else {
    // Reads the main file alone, without the lock files a read-only folder cannot hold.
    rc = sqlite3_open_v2(fileUri(path_, "immutable=1").c_str(), &db,
                         SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
  }
  auto fail = [&](int code, std::string why, bool damaged) {
    result.code = code;
    result.why = std::move(why);
    // A read-only look never judges: what it cannot read may be fine in the full file.
    result.damaged = damaged && mode == Mode::Normal;
    sqlite3_close_v2(db);
    return result;
  };
  // Opening itself only meets the file system (SQLite reads the header later): never damage.
  if (rc != SQLITE_OK) return fail(rc, "cannot open: " + errorText(db, rc), false);
  sqlite3_extended_result_codes(db, 1);
  // Until the file is known to be good, closing must not checkpoint (and so rewrite or delete)
  // a -wal that may belong to a damaged file about to be moved aside.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  const bool readOnly = mode != Mode::Normal || sqlite3_db_readonly(db, "main") == 1;

  // Judge the file as it is, before switching it to WAL changes anything beside it.
  std::string text;
  std::string why;
  if ((rc = rowsText(db, "PRAGMA quick_check", text, why)) != SQLITE_OK) return fail(rc, why, isDamage(rc));
  if (text != "ok") return fail(SQLITE_CORRUPT, "quick_check failed: " + text.substr(0, 200), true);
  if (hasForeignShape(db, why)) return fail(SQLITE_ERROR, why, true);
  if (!why.empty()) return fail(SQLITE_ERROR, why, false);
  if (!readOnly) {
    if ((rc = rowsText(db, "PRAGMA journal_mode=WAL", text, why)) != SQLITE_OK) return fail(rc, why, isDamage(rc));
    if (text != "wal") return fail(SQLITE_ERROR, "cannot switch to WAL journal mode (got " + text + ")", false);
    const char* pragmas = work_ == DiskWork::Background ? kGamePragmas : kOnCallerPragmas;
    if ((rc = execRaw(db, pragmas, why)) != SQLITE_OK) return fail(rc, why, false);
    // A plain error here is the file refusing the schema (say an index on a missing column).
    if (!schema_.empty() && (rc = execRaw(db, schema_.c_str(), why)) != SQLITE_OK)
      return fail(rc, why, (rc & 0xff) == SQLITE_ERROR || isDamage(rc));
  }
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  result.db = db;
  result.access = readOnly ? Access::ReadOnly : Access::ReadWrite;
  if (readOnly) result.why = mode == Mode::Normal ? "the file is read-only" : "cannot open it for writing";
  return result;
}

void SqliteDatabase::open() {
  Attempt opened = attempt(Mode::Normal);
  if (opened.damaged) {
    std::string movedTo;
    if (moveAside(movedTo)) {
      log_.error(what_ + ": database " + path_.string() + " is damaged (" + opened.why + "); moved it aside to " +
                 movedTo + " and started a fresh one");
      opened = attempt(Mode::Normal);
    } else {
      log_.error(what_ + ": database " + path_.string() + " is damaged (" + opened.why +
                 ") and could not be moved aside (" + movedTo + "); leaving it in place");
    }
  }
  if (!opened.db && !opened.damaged) {
    // Run on what can be read. Past a lock, the bytes may be mid-write: read only through it.
    const std::string why = std::move(opened.why);
    const int code = opened.code;
    opened = attempt(Mode::ReadOnly);
    std::error_code ec;
    if (!opened.db && !isLock(code) && std::filesystem::is_regular_file(path_, ec))
      opened = attempt(Mode::Immutable);
    opened.why = why;
  }
  db_ = opened.db;
  access_ = opened.access;
  problem_ = access_ == Access::ReadWrite ? std::string() : opened.why;
  if (db_ && lockWaitMs_ > 0) sqlite3_busy_timeout(db_, lockWaitMs_);
  if (writable()) {
    sqlite3_wal_hook(db_, &SqliteDatabase::walHook, this);
    if (work_ == DiskWork::Background) startCheckpointer();
  }
}

bool SqliteDatabase::reopen() {
  const Access before = access_;
  close();
  open();
  return access_ != before;
}

void SqliteDatabase::close() {
  stopCheckpointer();
  logBackgroundErrors();
  statements_.clear();
  if (db_) {
    sqlite3_wal_hook(db_, nullptr, nullptr);
    if (writable()) {
      std::string ignored;
      execRaw(db_, kClosingPragmas, ignored);
    }
    sqlite3_close_v2(db_);
    db_ = nullptr;
  }
  access_ = Access::None;
}

void SqliteDatabase::setLockWait(std::chrono::milliseconds wait) {
  lockWaitMs_ = static_cast<int>(wait.count());
  if (db_) sqlite3_busy_timeout(db_, lockWaitMs_);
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

SqliteDatabase::~SqliteDatabase() { close(); }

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
  if (execRaw(db_, std::string(sql).c_str(), why) == SQLITE_OK) return true;
  log_.error(what_ + ": \"" + std::string(sql) + "\" failed: " + why);
  return false;
}

int SqliteDatabase::tryExec(std::string_view sql, std::string& why) {
  if (!db_) {
    why = "no open database";
    return SQLITE_CANTOPEN;
  }
  return execRaw(db_, std::string(sql).c_str(), why);
}

SqliteDatabase::Query SqliteDatabase::query(std::string_view sql, OnError onError) {
  logBackgroundErrors();
  if (!db_) return Query(this, nullptr, sql, onError, SQLITE_CANTOPEN);
  auto it = statements_.find(std::string(sql));
  if (it == statements_.end()) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()),
                                SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK || !stmt) {
      sqlite3_finalize(stmt);
      if (onError == OnError::Log) logSqliteError("prepare", sql, rc);
      return Query(this, nullptr, sql, onError, rc == SQLITE_OK ? SQLITE_ERROR : rc);
    }
    it = statements_.emplace(std::string(sql), std::unique_ptr<sqlite3_stmt, StmtDeleter>(stmt))
             .first;
  }
  return Query(this, it->second.get(), it->first, onError, SQLITE_OK);
}

int SqliteDatabase::changes() const { return db_ ? sqlite3_changes(db_) : 0; }

SqliteDatabase::Query::Query(SqliteDatabase* db, sqlite3_stmt* stmt, std::string_view sql, OnError onError,
                             int code)
    : db_(db), stmt_(stmt), sql_(sql), onError_(onError), code_(code), ok_(stmt != nullptr) {}

SqliteDatabase::Query::Query(Query&& other) noexcept
    : db_(other.db_), stmt_(other.stmt_), sql_(other.sql_), onError_(other.onError_), code_(other.code_),
      ok_(other.ok_) {
  other.stmt_ = nullptr;
}

SqliteDatabase::Query::~Query() {
  if (stmt_) {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
}

void SqliteDatabase::Query::fail(const char* action, int rc) {
  if (ok_ && onError_ == OnError::Log) db_->logSqliteError(action, sql_, rc);
  ok_ = false;
  code_ = rc;
}

std::string SqliteDatabase::Query::failure() const {
  if (ok_) return {};
  return errorText(stmt_ ? db_->db_ : nullptr, code_);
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

int SqliteDatabase::walHook(void* self, sqlite3* db, const char*, int pages) {
  // Runs on the owning thread after each commit. In the background it only wakes the
  // checkpointer, never waits for it; on the caller it stands in for SQLite's own automatic
  // checkpoint, which this hook replaces.
  auto& database = *static_cast<SqliteDatabase*>(self);
  if (database.work_ == DiskWork::Background) {
    if (pages >= kCheckpointPages) database.requestCheckpoint();
  } else if (pages >= kOnCallerCheckpointPages) {
    sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  }
  database.announceCommit();
  return SQLITE_OK;
}

void SqliteDatabase::announceCommit() {
  if (afterCommit_) afterCommit_();
}

void SqliteDatabase::requestCheckpoint() {
  if (work_ == DiskWork::OnCaller) {
    if (db_ && sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) == SQLITE_OK)
      ++checkpointsDone_;
    return;
  }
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
  lowerThreadPriority();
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
    // The game's connection may still be recovering the log when this thread starts: waiting
    // here is harmless, but the checkpoints themselves must never wait on a save.
    sqlite3_busy_timeout(db, kCheckpointerSetupWaitMs);
    std::string why;
    if (execRaw(db, kCheckpointerPragmas, why) != SQLITE_OK) report(why);
    sqlite3_busy_timeout(db, 0);
  }

  const std::filesystem::path wal = withSuffix(path_, "-wal");
  auto checkpoint = [&] {
    if (!db) return;
    int logFrames = 0;
    int done = 0;
    int result = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &done);
    std::error_code unknown;
    const std::uintmax_t walBytes = std::filesystem::file_size(wal, unknown);
    if (result == SQLITE_OK && done == logFrames && !unknown && walBytes > kWalLimitBytes) {
      // Holds the write lock while it cuts the file: a save meanwhile is kept, never held up.
      result = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    }
    if (result == SQLITE_OK) {
      ++checkpointsDone_;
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
    checkpoint();  // when stopping, this is the final checkpoint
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
