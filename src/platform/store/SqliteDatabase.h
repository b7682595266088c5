#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace esc {

class Log;

// A SQLite database file used by one thread (the game's), with values always bound as
// parameters and prepared statements cached.
//
// Opening: the file is opened in WAL mode with synchronous=NORMAL, so a commit that returned
// survives the process being killed. If the file cannot be opened, is not a database, fails
// `PRAGMA quick_check` or fails the schema, it is moved aside to `<file>.corrupt-N` (next free
// N; its -wal/-shm/-journal go along as `<file>.corrupt-N-wal` etc.; nothing is deleted), an
// error line is logged and a fresh file is used. If even a fresh file cannot be made, an
// in-memory database is used (and an error logged): everything works, nothing is kept.
//
// Checkpoints: automatic checkpoints are off on this connection; a background thread with its
// own connection runs PASSIVE checkpoints once the WAL has grown past kCheckpointPages pages
// (and a final one at close), so no write on the game's thread waits for a checkpoint.
class SqliteDatabase {
public:
  static constexpr int kCheckpointPages = 256;

  // `schema` (may hold several statements) is run on every open; a file on which it fails is
  // treated as unusable. `what` names the database in log lines (e.g. "SaveStore").
  SqliteDatabase(std::filesystem::path path, Log& log, std::string_view schema = {},
                 std::string what = "Database");
  ~SqliteDatabase();
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  const std::filesystem::path& path() const { return path_; }
  bool inMemory() const { return inMemory_; }
  Log& log() { return log_; }
  const std::string& what() const { return what_; }

  // Runs SQL without parameters (may be several statements). Logs an error and returns false
  // on failure. Never paste values into `sql`: use query() and bind them.
  bool exec(std::string_view sql);

  // SQLite's storage classes (same values as SQLITE_INTEGER etc.).
  enum class ColumnType { Integer = 1, Float = 2, Text = 3, Blob = 4, Null = 5 };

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

    // True while a row is ready; false when done or on error (logged; see ok()).
    bool step();
    // Steps to the end; true on success.
    bool run();
    // False once preparing, binding or stepping failed.
    bool ok() const { return ok_; }

    // Column access for the current row (0-based).
    ColumnType columnType(int column) const;
    std::int64_t columnInt64(int column) const;
    double columnDouble(int column) const;
    std::string_view columnText(int column) const;
    std::span<const std::uint8_t> columnBlob(int column) const;

  private:
    friend class SqliteDatabase;
    Query(SqliteDatabase* db, sqlite3_stmt* stmt, std::string_view sql);
    void fail(const char* action, int rc);

    SqliteDatabase* db_;
    sqlite3_stmt* stmt_;
    std::string_view sql_;
    bool ok_;
  };

  // Uses the cached statement for `sql` (prepared on first use). On a prepare error the Query
  // is already failed (error logged) and does nothing.
  Query query(std::string_view sql);

  // Rows changed by the last completed INSERT/UPDATE/DELETE.
  int changes() const;

  // Raw handle, for what the helpers do not cover. Only for the owning thread.
  sqlite3* handle() { return db_; }

  // Asks the background thread for a checkpoint now (normally it decides by itself).
  void requestCheckpoint();

  // Number of background checkpoints that have completed (for tests).
  std::uint64_t checkpointsDone() const { return checkpointsDone_.load(); }

private:
  sqlite3* tryOpen(const std::filesystem::path& path, std::string_view schema, std::string& why);
  bool moveAside(std::string& movedTo);
  void startCheckpointer();
  void stopCheckpointer();
  void checkpointerMain();
  void logBackgroundErrors();
  void logSqliteError(std::string_view action, std::string_view sql, int rc);
  static int walHook(void* self, sqlite3* db, const char* name, int pages);

  std::filesystem::path path_;
  Log& log_;
  std::string what_;
  sqlite3* db_ = nullptr;
  bool inMemory_ = false;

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
