#pragma once

#include <sqlite3.h>

#include <atomic>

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

  sqlite3_vfs* real() const { return real_; }

private:
  sqlite3_vfs vfs_{};
  sqlite3_vfs* real_ = nullptr;
};

}  // namespace esc::store_test
