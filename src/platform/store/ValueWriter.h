#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/store/StoredValue.h"

struct sqlite3;

namespace esc {

// Commits a value table's saves on a thread of its own, with its own connection to the file,
// so that a save costs the game's thread a hand-over and never a write, a lock or a sync.
//
// Its connection checkpoints by itself (SQLite's automatic checkpoints, synced) between its
// commits, so the log is caught up and started over while no commit waits; it cuts a log grown
// past 4 MB back. Its commits do not sync: a commit is in the system's hands once it returns.
//
// Saves are numbered by the caller and handed over under the writer's lock, which the game's
// thread takes only when it is free (the thread runs at a low priority and could be held up
// while it has it); what it cannot hand over now it keeps and hands over later. Pending saves are held at most once per key (a later save of
// a key replaces its pending one), so what waits here never outgrows the table itself; each
// commit takes everything pending in one transaction. A commit that fails is kept and tried
// again on the next save or after kRetryInterval; a lock is waited for kLockWait at a time.
class ValueWriter {
public:
  static constexpr std::chrono::milliseconds kRetryInterval{500};
  static constexpr std::chrono::milliseconds kLockWait{100};

  // What happened since the owner last asked.
  struct Report {
    std::uint64_t committed = 0;  // every save numbered up to this is in the file
    bool failing = false;         // the latest try failed
    int code = 0;                 // its SQLite result code
    std::string why;              // and its words
    std::chrono::steady_clock::time_point failingSince{};
    std::size_t recovered = 0;    // values the first commit after failures wrote (0: none)
  };

  // `upsert` binds ?1 key, ?2 kind, ?3 value.
  ValueWriter(std::filesystem::path file, std::string upsert);
  // Stops without another try: what is still uncommitted is the owner's to write.
  ~ValueWriter();
  ValueWriter(const ValueWriter&) = delete;
  ValueWriter& operator=(const ValueWriter&) = delete;

  // The writer's lock while saves are handed over; when it goes, every save numbered up to
  // `number` has been handed over (numbers only grow) and the thread is woken.
  class HandOver {
  public:
    HandOver(HandOver&& other) noexcept;
    HandOver& operator=(HandOver&&) = delete;
    ~HandOver();
    explicit operator bool() const { return lock_.owns_lock(); }
    void add(std::string_view key, const StoredValue& value);

  private:
    friend class ValueWriter;
    HandOver(ValueWriter& writer, std::uint64_t number, bool wait);
    ValueWriter* writer_;
    std::uint64_t number_;
    std::unique_lock<std::mutex> lock_;
  };
  // Without waiting: an empty HandOver when the thread holds the lock just now.
  HandOver tryHandOver(std::uint64_t number) { return HandOver(*this, number, false); }
  HandOver handOver(std::uint64_t number) { return HandOver(*this, number, true); }
  // Tries what is pending now, even before the retry interval is over.
  void retryNow();
  // Waits until every save submitted and every retry asked for so far has been tried.
  void waitForTries();

  std::uint64_t committed() const { return committed_.load(std::memory_order_acquire); }
  Report takeReport();
  // Without waiting; nothing when the thread holds the lock just now.
  std::optional<Report> tryTakeReport();

private:
  using Pending = std::map<std::string, StoredValue, std::less<>>;
  void run();
  int commit(const Pending& batch, std::string& why);
  int open(std::string& why);

  std::filesystem::path file_;
  std::string upsert_;
  sqlite3* db_ = nullptr;  // used only by the thread
  std::atomic<std::uint64_t> committed_{0};

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable tried_;
  Pending pending_;                  // guarded by mutex_
  Pending batch_;                    // what the thread is committing; its own
  std::uint64_t submitted_ = 0;      // guarded by mutex_: the highest number handed over
  std::uint64_t requests_ = 0;       // guarded by mutex_: submits and retries so far
  std::uint64_t served_ = 0;         // guarded by mutex_: requests that a try has answered
  bool waiting_ = false;             // guarded by mutex_: the thread sleeps on wake_
  bool tryNow_ = false;              // guarded by mutex_
  bool stop_ = false;                // guarded by mutex_
  std::chrono::steady_clock::time_point nextTry_{};  // guarded by mutex_, after a failure
  Report report_;                    // guarded by mutex_
  std::thread thread_;
};

}  // namespace esc
