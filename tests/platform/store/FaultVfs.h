#pragma once

#include <sqlite3.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace esc::store_test {

// A SQLite file layer over the system's that fails on demand, the way a phone does: writes
// meet a full disk, files open read-only, the folder takes no new files, or another program
// holds every lock. It is the default layer while it lives, for every connection opened
// meanwhile (the stores' background checkpointers too).
class FaultVfs {
public:
  FaultVfs();
  ~FaultVfs();
  FaultVfs(const FaultVfs&) = delete;
  FaultVfs& operator=(const FaultVfs&) = delete;

  std::atomic<bool> diskFull{false};       // every write fails with SQLITE_FULL
  std::atomic<bool> readOnlyFiles{false};  // database files open read-only
  std::atomic<bool> readOnlyFolder{false}; // no file can be made or removed
  std::atomic<bool> locksTaken{false};     // another program holds the file's locks and the write lock

  void clear() { diskFull = readOnlyFiles = readOnlyFolder = locksTaken = false; }

  // Power loss: from now on every write is remembered until its file is synced; losePower()
  // then puts back what the disk held at each file's last sync and drops every later write,
  // sync and removal, as a dead disk would.
  void trackUnsyncedWrites() { tracking_ = true; }
  void losePower();

  sqlite3_vfs* real() const { return real_; }

  // For the file layer's functions.
  struct Unsynced {
    std::int64_t syncedSize = 0;
    std::vector<std::pair<std::int64_t, std::vector<char>>> undo;  // offset, the bytes before
  };
  // The record of `path`, new (or started over, for a file just made) at `size`.
  Unsynced* unsyncedOf(const char* path, std::int64_t size, bool fresh);
  bool tracking() const { return tracking_; }
  bool dead() const { return dead_; }
  std::mutex& mutex() { return mutex_; }

private:
  sqlite3_vfs vfs_{};
  sqlite3_vfs* real_ = nullptr;
  std::atomic<bool> tracking_{false};
  std::atomic<bool> dead_{false};
  std::mutex mutex_;
  std::map<std::string, std::unique_ptr<Unsynced>> unsynced_;  // by path; guarded by mutex_
};

}  // namespace esc::store_test
