#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/store/SqliteDatabase.h"

namespace esc {

class Log;

// One value as a key-value table holds it: a kind tag (0 in a table without one) and the
// value's SQLite type with its integer or real (any other type is kept as found, unread).
struct StoredValue {
  int kind = 0;
  SqliteDatabase::ColumnType type = SqliteDatabase::ColumnType::Integer;
  std::int64_t integer = 0;
  double real = 0.0;
};

// A table of values by key in its own SQLite file, written so that the game never waits.
//
// A write is committed at once when it can be. When it cannot (another program holds the
// lock, the disk is full, the file or folder is read-only), it is kept in memory, every read
// returns it, and it is written on a later try: with the next write, or from update() every
// kRetryInterval. The first failure of a run of them logs one error line (a lock only once it
// has lasted kRetryInterval); the write that ends it logs one info line. When the file could not be opened for writing, reads come from what
// could be read of it (nothing at all past a lock) and update() tries to open it again.
//
// A value is "saved" once it is committed: from then on it survives the game being killed.
// Values still kept when the table closes get one last try, waiting up to kCloseWait for a
// lock; what even that cannot write is named in an error line.
class ValueTable {
public:
  static constexpr std::chrono::milliseconds kRetryInterval{500};
  static constexpr std::chrono::milliseconds kCloseWait{1000};

  struct Layout {
    std::string_view what;    // "SaveStore": starts every log line
    std::string_view schema;  // creates the table
    std::string_view table;
    bool hasKind;             // the table has a `kind` column beside `key` and `value`
  };

  ValueTable(std::filesystem::path file, Log& log, const Layout& layout);
  ~ValueTable();
  ValueTable(const ValueTable&) = delete;
  ValueTable& operator=(const ValueTable&) = delete;

  std::optional<StoredValue> read(std::string_view key);
  void write(std::string_view key, const StoredValue& value);

  // Once per frame: tries again when something is kept and a try is due.
  void update();
  // Tries again now (reopening the file if it was not writable).
  void retryNow();

  // Writes asked for so far, and how many of them are saved (all of the first savedCount()).
  std::uint64_t writeCount() const { return writes_; }
  std::uint64_t savedCount() const { return saved_; }
  bool hasUnsaved() const { return !unsaved_.empty(); }

  SqliteDatabase& database() { return db_; }

private:
  using Values = std::map<std::string, StoredValue, std::less<>>;

  // These return SQLite result codes.
  int upsert(std::string_view key, const StoredValue& value, std::string& why);
  bool flush();
  void failedToWrite(int rc, const std::string& why);
  void loadSnapshot();
  void reportAccess();
  static void put(Values& values, std::string_view key, const StoredValue& value);
  std::string lead() const;

  Log& log_;
  std::string what_;
  SqliteDatabase db_;
  std::string select_;
  std::string selectAll_;
  std::string upsert_;
  Values unsaved_;  // written by the game, not yet in the file
  Values known_;    // last seen in the file, for when it cannot be read
  std::uint64_t writes_ = 0;
  std::uint64_t saved_ = 0;
  bool writeFailing_ = false;
  bool readFailing_ = false;
  SqliteDatabase::Access reported_ = SqliteDatabase::Access::ReadWrite;
  std::string lastProblem_;
  std::optional<std::chrono::steady_clock::time_point> failingSince_;
  std::chrono::steady_clock::time_point nextTry_{};
};

}  // namespace esc
