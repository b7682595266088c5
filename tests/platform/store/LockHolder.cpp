/*
 * Forks a child that holds a SQLite lock from another process, and steers it over two pipes.
 * take() sends 't' and blocks until the child answers 'k' or 'f'; release() then sends a delay,
 * after which the child rolls back and exits. The child follows this order once, so it would read
 * a second take() as part of the delay.
 */
#include "LockHolder.h"

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace esc::store_test {

namespace {

[[noreturn]] void holderMain(const std::filesystem::path& file, const std::string& begin, int in, int out) {
  char command = 0;
  auto reply = [&](char c) {
    if (::write(out, &c, 1) != 1) ::_exit(2);
  };
  if (::read(in, &command, 1) != 1 || command != 't') ::_exit(0);
  sqlite3* db = nullptr;
  // Naming "unix" goes past whatever layer is the default. The table makes the transaction a
  // writing one, and the ROLLBACK below removes it.
  const bool held = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, "unix") == SQLITE_OK &&
                    sqlite3_exec(db, begin.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK &&
                    sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS holder(x)", nullptr, nullptr, nullptr) == SQLITE_OK;
  reply(held ? 'k' : 'f');
  int delayMs = 0;
  if (::read(in, &delayMs, sizeof delayMs) != sizeof delayMs) delayMs = 0;
  std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close_v2(db);
  ::_exit(0);
}

}  // namespace

LockHolder::LockHolder(std::filesystem::path file, std::string begin) {
  int down[2];
  int up[2];
  if (::pipe(down) != 0 || ::pipe(up) != 0) std::abort();
  pid_ = ::fork();
  if (pid_ < 0) std::abort();
  if (pid_ == 0) {
    ::close(down[1]);
    ::close(up[0]);
    holderMain(file, begin, down[0], up[1]);
  }
  ::close(down[0]);
  ::close(up[1]);
  toChild_ = down[1];
  fromChild_ = up[0];
}

// Closing comes first: a child still waiting for a command reads end of file and leaves, where
// waitpid() alone could block for ever.
LockHolder::~LockHolder() {
  ::close(toChild_);
  ::close(fromChild_);
  int status = 0;
  ::waitpid(pid_, &status, 0);
}

char LockHolder::ask(char command) {
  char answer = 0;
  if (::write(toChild_, &command, 1) != 1 || ::read(fromChild_, &answer, 1) != 1) return 0;
  return answer;
}

bool LockHolder::take() { return ask('t') == 'k'; }

void LockHolder::release(int delayMs) {
  if (::write(toChild_, &delayMs, sizeof delayMs) != sizeof delayMs) std::abort();
}

}  // namespace esc::store_test
