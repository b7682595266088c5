// A game killed at any moment keeps every save it had been told was saved, and its file stays
// whole.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "StoreTestSupport.h"
#include "platform/core/Log.h"
#include "platform/store/SaveStore.h"

namespace esc {
namespace {

using store_test::TempDir;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 50;
constexpr int kLongestStormMs = 25;  // the kill comes at a random moment up to this long after the start

// Saves as fast as it can and, whenever more of its saves are saved, tells the parent the last
// number whose three saves all are: every value up to it is then in the file.
[[noreturn]] void storm(const std::filesystem::path& file, DiskWork work, int acks) {
  Log log;
  SaveStore store(file, log, work);
  int told = -1;
  for (int i = 0;; ++i) {
    store.saveInt("int-" + std::to_string(i), i);
    store.saveFloat("float-" + std::to_string(i), static_cast<float>(i) * 0.1f);
    store.saveInt("latest", i);
    store.update();
    const int saved = static_cast<int>(store.savedCount() / 3) - 1;
    if (saved > told && ::write(acks, &saved, sizeof saved) != sizeof saved) ::_exit(3);
    told = std::max(told, saved);
  }
}

// Runs the storm in a child, kills it after `stormMs` (counted from its first acknowledgement
// when `afterFirstAck`), and returns the last acknowledged number (-1: none).
int killedStorm(const std::filesystem::path& file, DiskWork work, int stormMs, bool afterFirstAck) {
  int fds[2];
  if (::pipe(fds) != 0) std::abort();
  const pid_t pid = ::fork();
  if (pid < 0) std::abort();
  if (pid == 0) {
    ::close(fds[0]);
    storm(file, work, fds[1]);
  }
  ::close(fds[1]);
  int last = -1;
  auto readAcks = [&](int timeoutMs) {
    pollfd ready{fds[0], POLLIN, 0};
    if (::poll(&ready, 1, timeoutMs) <= 0) return false;
    int value = 0;
    if (::read(fds[0], &value, sizeof value) != sizeof value) return false;
    last = value;
    return true;
  };
  // A loaded machine may starve the writer through a whole short storm; waiting for one
  // acknowledgement keeps some kills among promised saves.
  if (afterFirstAck) {
    const auto giveUp = Clock::now() + std::chrono::seconds(10);
    while (last < 0 && Clock::now() < giveUp) readAcks(100);
  }
  const auto killAt = Clock::now() + std::chrono::milliseconds(stormMs);
  for (auto now = Clock::now(); now < killAt; now = Clock::now())
    readAcks(static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(killAt - now).count()));
  ::kill(pid, SIGKILL);
  while (readAcks(-1)) {
  }
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
  return last;
}

class StoreKill : public testing::TestWithParam<DiskWork> {};
INSTANTIATE_TEST_SUITE_P(Commits, StoreKill, testing::ValuesIn(store_test::kEveryDiskWork),
                         store_test::diskWorkName);

TEST_P(StoreKill, AGameKilledAtRandomMomentsLosesNoSavedValue) {
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> stormMs(0, kLongestStormMs);
  int acknowledged = 0;  // runs in which some save was acknowledged before the kill
  for (int run = 0; run < kRuns; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    TempDir dir;
    const auto file = dir / "save.db";
    // Every other run starts on a save that has progress in it, so a kill while opening meets
    // real data.
    if (run % 2 == 1) {
      Log log;
      SaveStore store(file, log);
      store.saveInt("progress", 42);
    }
    const int last = killedStorm(file, GetParam(), stormMs(random), run % 10 == 9);
    acknowledged += last >= 0;

    // A kill while a fresh file is switched to WAL can leave its rollback journal, which the
    // next open plays back.
    for (const std::string& name : store_test::namesIn(dir.path())) {
      EXPECT_TRUE(name == "save.db" || name == "save.db-wal" || name == "save.db-shm" || name == "save.db-journal")
          << name;
    }
    if (std::filesystem::exists(file)) {
      EXPECT_EQ(store_test::integrity(file), "ok");
    }
    {
      Log log;
      SaveStore store(file, log);
      EXPECT_EQ(store_test::errorCount(log), 0) << store_test::allLines(log);
      if (run % 2 == 1) {
        EXPECT_EQ(store.loadInt("progress", -1), 42);
      }
      int missing = 0;
      for (int i = 0; i <= last; ++i) {
        missing += store.loadInt("int-" + std::to_string(i), -1) != i;
        missing += store.loadFloat("float-" + std::to_string(i), -1.0f) != static_cast<float>(i) * 0.1f;
      }
      EXPECT_EQ(missing, 0) << "acknowledged up to " << last;
      EXPECT_GE(store.loadInt("latest", -1), last);
    }
    EXPECT_EQ(store_test::namesIn(dir.path()), std::vector<std::string>{"save.db"});
  }
  EXPECT_GT(acknowledged, 0);  // the kills met saves that had been promised
}

}  // namespace
}  // namespace esc
