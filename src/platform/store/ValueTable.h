#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/SqliteDatabase.h"
#include "platform/store/StoredValue.h"

namespace esc {

class Log;

class ValueWriter;

// A table of values by key in its own SQLite file, written so that the game never waits.
//
// Writes are numbered. With DiskWork::Background a write is handed to the table's writer thread
// (ValueWriter), which commits it moments later together with whatever else is pending: the
// game's thread never writes, locks or syncs for a save. With DiskWork::OnCaller (a build
// without threads) a write is committed at once on the caller's thread when it can be.
//
// A write that cannot be committed now (another program holds the lock, the disk is full, the
// file or folder is read-only) is kept in memory, every read returns it, and it is written on a
// later try: with the next write, or every kRetryInterval. The first failure of a run of them
// logs one error line (a lock only once it has lasted kRetryInterval); the write that ends it
// logs one info line. When the file could not be opened for writing, reads come from what could
// be read of it (nothing at all past a lock) and update() tries to open it again.
//
// A value is "saved" once it is committed: from then on it survives the game being killed.
// savedCount() says how many of the writes so far are saved (always all of the first ones).
// Writes not yet saved when the table closes are committed then, waiting up to kCloseWait for a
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

  ValueTable(std::filesystem::path file, Log& log, const Layout& layout, DiskWork work = kBuildDiskWork);
  ~ValueTable();
  ValueTable(const ValueTable&) = delete;
  ValueTable& operator=(const ValueTable&) = delete;

  std::optional<StoredValue> read(std::string_view key);
  void write(std::string_view key, const StoredValue& value);

  // Once per frame: takes in what the writer did (its log lines, the after-commit hook) and
  // tries again when something is kept and a try is due.
  void update();
  // Tries again now (reopening the file if it was not writable).
  void retryNow();
  // Waits until the writer has tried every write so far, then does what update() does (at once
  // without a writer). For closing, and for tests that look at the outcome.
  void waitForWriter();

  // Writes asked for so far, and how many of them are saved (all of the first savedCount()).
  std::uint64_t writeCount() const { return writes_; }
  std::uint64_t savedCount() const;
  bool hasUnsaved() const { return savedCount() < writes_; }

  SqliteDatabase& database() { return db_; }

private:
  using Values = std::map<std::string, StoredValue, std::less<>>;
  struct Kept {
    StoredValue value;
    std::uint64_t number;  // of the write that made it
  };
  using KeptValues = std::map<std::string, Kept, std::less<>>;

  // These return SQLite result codes.
  int upsert(std::string_view key, const StoredValue& value, std::string& why);
  bool flush();
  void failedToWrite(int rc, const std::string& why, std::chrono::steady_clock::time_point since);
  void startWriter();
  // Hands the saves the writer has not got yet over to it; without waiting unless `wait`.
  bool handOver(std::string_view key, const StoredValue* value, bool wait);
  void takeWriterReport(bool wait);
  void loadSnapshot();
  void reportAccess();
  template <class Map, class Value>
  static void put(Map& values, std::string_view key, const Value& value);
  std::string lead() const;

  Log& log_;
  std::string what_;
  SqliteDatabase db_;
  std::string select_;
  std::string selectAll_;
  std::string upsert_;
  KeptValues unsaved_;  // written by the game, not yet known to be in the file
  Values known_;        // last seen in the file, for when it cannot be read
  std::uint64_t writes_ = 0;
  std::uint64_t saved_ = 0;
  bool writeFailing_ = false;
  bool readFailing_ = false;
  SqliteDatabase::Access reported_ = SqliteDatabase::Access::ReadWrite;
  std::string lastProblem_;
  std::optional<std::chrono::steady_clock::time_point> failingSince_;
  std::chrono::steady_clock::time_point nextTry_{};
  std::unique_ptr<ValueWriter> writer_;  // with DiskWork::Background, once the file is writable
  std::vector<std::string> notHandedOver_;  // keys of kept saves the writer has not got yet
};

}  // namespace esc
