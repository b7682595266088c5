#pragma once

#include <filesystem>
#include <string>

#include <sys/types.h>

namespace esc::store_test {

// Another program with the file open: a child process that takes a lock on it when told and
// lets go when told. Make it before anything in the test opens a store (it forks).
class LockHolder {
public:
  // `begin` takes the lock: "BEGIN IMMEDIATE" (the write lock) or "BEGIN EXCLUSIVE" (in a
  // rollback-journal file, readers are locked out too).
  LockHolder(std::filesystem::path file, std::string begin);
  ~LockHolder();
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  // True once the child holds the lock.
  bool take();
  // The child waits `delayMs`, lets go and ends; release() returns at once.
  void release(int delayMs = 0);

private:
  char ask(char command);

  pid_t pid_ = -1;
  int toChild_ = -1;
  int fromChild_ = -1;
};

}  // namespace esc::store_test
