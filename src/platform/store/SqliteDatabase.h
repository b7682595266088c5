#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// A build without threads (the web's, whose SQLite is built single-threaded) keeps every store's
// disk work on the caller's thread.
#ifndef ESCAPADE_STORE_THREADS
#define ESCAPADE_STORE_THREADS 1
#endif

namespace esc {

class Log;

// Where a store's disk work runs: commits and checkpoints on threads of its own, or all of it
// on the caller's thread (what a build without threads can do).
enum class DiskWork { Background, OnCaller };
inline constexpr DiskWork kBuildDiskWork = ESCAPADE_STORE_THREADS ? DiskWork::Background : DiskWork::OnCaller;

// A SQLite database file used by one thread (the game's), with values always bound as
// parameters and prepared statements cached.
//
// Opening: the file is opened in WAL mode; this connection commits without syncing, so a
// commit that returned survives the process being killed and never waits for the disk. The
// checkpoints' syncs make the file whole after a power cut, with the commits up to the last
// checkpoint. Only real damage moves a file aside: the file is not a
// database, fails `PRAGMA quick_check`, holds a table of the schema with another shape, or the
// schema cannot be applied to it. Such a file goes to `<file>.corrupt-N` (next free N; its
// -wal/-shm/-journal go along as `<file>.corrupt-N-wal` etc.; nothing is deleted), an error
// line is logged and a fresh file is used. Anything else (a full disk, a read-only file or
// folder, a lock held by another process) keeps the file: it is opened read-only if it can
// be read at all (access() says how far it got, problem() why) and reopen() tries again.
//
// Locks: the game's thread never waits for one (no busy timeout unless setLockWait() asks for
// it); a statement that meets one fails at once with SQLITE_BUSY and the caller decides.
//
// Checkpoints (DiskWork::Background): automatic checkpoints are off on this connection; a
// background thread with its own connection runs PASSIVE checkpoints once the WAL has grown past
// kCheckpointPages pages (and a final one at close), so no write on the game's thread waits for a
// checkpoint. With DiskWork::OnCaller there is no such thread: this connection syncs at its own
// checkpoints (SQLite's automatic ones, every 1000 pages of WAL) and cuts the WAL back to 4 MB.
//
// After each commit to the file (this connection's, or one announced by announceCommit()), the
// after-commit hook runs on the owning thread: the web build copies the data folder to the
// browser's storage there.
class SqliteDatabase {
public:
  static constexpr int kCheckpointPages = 256;
  using AfterCommit = std::function<void()>;

  enum class Access { ReadWrite, ReadOnly, None };

  // `schema` (may hold several statements) is run on every read-write open; its tables are
  // the shapes the file must have. `what` names the database in log lines (e.g. "SaveStore").
  SqliteDatabase(std::filesystem::path path, Log& log, std::string_view schema = {},
                 std::string what = "Database", DiskWork work = kBuildDiskWork);
  ~SqliteDatabase();
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  const std::filesystem::path& path() const { return path_; }
  Access access() const { return access_; }
  bool writable() const { return access_ == Access::ReadWrite; }
  // Why the file is not writable; empty when it is.
  const std::string& problem() const { return problem_; }
  Log& log() { return log_; }
  const std::string& what() const { return what_; }
  DiskWork diskWork() const { return work_; }

  // One hook (an empty one removes it). It runs right after the commit, inside the call that
  // made it, so it must not use this database; it stays through reopen().
  void setAfterCommit(AfterCommit hook) { afterCommit_ = std::move(hook); }
  // For commits to this file made through another connection (a store's writer thread).
  void announceCommit();

  // Opens the file again, as at construction (damage still moves it aside). No Query may be
  // alive. Returns true if access() changed.
  bool reopen();

  // How long a statement may wait for another connection's lock (zero: not at all).
  void setLockWait(std::chrono::milliseconds wait);

  // Runs SQL without parameters (may be several statements). Logs an error and returns false
  // on failure. Never paste values into `sql`: use query() and bind them.
  bool exec(std::string_view sql);
  // The same without a log line: returns the SQLite result code and on failure fills `why`.
  int tryExec(std::string_view sql, std::string& why);

  // SQLite's storage classes (same values as SQLITE_INTEGER etc.).
  enum class ColumnType { Integer = 1, Float = 2, Text = 3, Blob = 4, Null = 5 };

  // Whether a failing Query logs an error line (the default) or leaves it to the caller.
  enum class OnError { Log, Quiet };

  // A use of a cached prepared statement. Bind parameters (1-based), then step() for rows or
  // run() to completion. The statement is reset when the Query goes away, which ends its read
  // (keep Queries short-lived: an open read holds back checkpoints). Only one Query per SQL
  // text may be alive at a time, since they share the cached statement.
  class Query {
  public:
    Query(Query&& other) noexcept;
    Query& operator=(Query&&) = delete;
    ~Query();

    Query& bind(int index, std::int64_t value);
    Query& bind(int index, int value) { return bind(index, static_cast<std::int64_t>(value)); }
    Query& bind(int index, double value);
    Query& bind(int index, std::string_view text);
    Query& bind(int index, const char* text) { return bind(index, std::string_view(text)); }
    Query& bindBlob(int index, std::span<const std::uint8_t> bytes);
    Query& bindNull(int index);

    // True while a row is ready; false when done or on error (see ok()).
    bool step();
    // Steps to the end; true on success.
    bool run();
    // False once preparing, binding or stepping failed.
    bool ok() const { return ok_; }
    // The SQLite result code of the failure (SQLITE_OK while ok()).
    int code() const { return code_; }
    // The failure in words, for a caller's own line.
    std::string failure() const;

    // Column access for the current row (0-based).
    ColumnType columnType(int column) const;
    std::int64_t columnInt64(int column) const;
    double columnDouble(int column) const;
    std::string_view columnText(int column) const;
    std::span<const std::uint8_t> columnBlob(int column) const;

  private:
    friend class SqliteDatabase;
    Query(SqliteDatabase* db, sqlite3_stmt* stmt, std::string_view sql, OnError onError, int code);
    void fail(const char* action, int rc);

    SqliteDatabase* db_;
    sqlite3_stmt* stmt_;
    std::string_view sql_;
    OnError onError_;
    int code_;
    bool ok_;
  };

  // Uses the cached statement for `sql` (prepared on first use). On a prepare error the Query
  // is already failed and does nothing; with no open file it fails quietly.
  Query query(std::string_view sql, OnError onError = OnError::Log);

  // Rows changed by the last completed INSERT/UPDATE/DELETE.
  int changes() const;

  // Raw handle, for what the helpers do not cover. Only for the owning thread; changes when
  // the file is reopened.
  sqlite3* handle() { return db_; }

  // Asks the background thread for a checkpoint now (normally it decides by itself); without
  // threads, checkpoints here and now.
  void requestCheckpoint();

  // Number of such checkpoints that have completed (for tests).
  std::uint64_t checkpointsDone() const { return checkpointsDone_.load(); }

private:
  struct Attempt;
  enum class Mode { Normal, ReadOnly, Immutable };
  void open();
  Attempt attempt(Mode mode) const;
  bool hasForeignShape(sqlite3* db, std::string& why) const;
  void learnShapes(std::string_view schema);
  bool moveAside(std::string& movedTo);
  void close();
  void startCheckpointer();
  void stopCheckpointer();
  void checkpointerMain();
  void logBackgroundErrors();
  void logSqliteError(std::string_view action, std::string_view sql, int rc);
  static int walHook(void* self, sqlite3* db, const char* name, int pages);

  std::filesystem::path path_;
  Log& log_;
  std::string what_;
  DiskWork work_;
  std::string schema_;
  // Each table of the schema with its columns, as `pragma_table_xinfo` lists them.
  std::vector<std::pair<std::string, std::string>> shapes_;
  sqlite3* db_ = nullptr;
  Access access_ = Access::None;
  std::string problem_;
  int lockWaitMs_ = 0;
  AfterCommit afterCommit_;

  struct StmtDeleter {
    void operator()(sqlite3_stmt* stmt) const;
  };
  std::unordered_map<std::string, std::unique_ptr<sqlite3_stmt, StmtDeleter>> statements_;

  // Background checkpointer.
  std::thread checkpointer_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;                        // guarded by mutex_
  bool requested_ = false;                   // guarded by mutex_
  std::string backgroundErrors_;             // guarded by mutex_; logged on the owning thread
  std::atomic<bool> hasBackgroundErrors_{false};
  std::atomic<bool> pendingRequest_{false};  // a wake-up is already on its way
  std::atomic<std::uint64_t> checkpointsDone_{0};
};

}  // namespace esc
