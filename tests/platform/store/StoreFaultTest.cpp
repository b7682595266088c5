// The stores under the faults of a real device: only damage moves a file aside; a full disk,
// a read-only file or folder and another program's lock keep it, run on what can be read, say
// so in one line, keep every save and write it once the fault is gone.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "FaultVfs.h"
#include "LockHolder.h"
#include "StoreTestSupport.h"
#include "platform/core/Log.h"
#include "platform/host/Host.h"
#include "platform/store/PreferencesStore.h"
#include "platform/store/SaveStore.h"

namespace esc {
namespace {

using store_test::FaultVfs;
using store_test::LockHolder;
using store_test::TempDir;
using Access = SqliteDatabase::Access;

// Every fault, with the writer thread and without one (the web build's way).
class StoreFaults : public testing::TestWithParam<DiskWork> {};
INSTANTIATE_TEST_SUITE_P(Commits, StoreFaults, testing::ValuesIn(store_test::kEveryDiskWork),
                         store_test::diskWorkName);

void writeProgress(const std::filesystem::path& file) {
  Log log;
  SaveStore store(file, log);
  store.saveInt("LIFES", 7);
  store.saveFloat("SensitivitySlider", 0.25f);
}

// After the fault: the file holds the player's latest values, is whole, and is the only file.
void expectKeptAndWhole(const TempDir& dir, int lifes, int coins) {
  EXPECT_EQ(store_test::namesIn(dir.path()), std::vector<std::string>{"save.db"});
  EXPECT_EQ(store_test::integrity(dir / "save.db"), "ok");
  Log log;
  SaveStore store(dir / "save.db", log);
  EXPECT_EQ(store.loadInt("LIFES", 3), lifes);
  EXPECT_EQ(store.loadInt("MYCOINS", 0), coins);
  EXPECT_EQ(store.loadFloat("SensitivitySlider", 0.3f), 0.25f);
  EXPECT_EQ(store_test::errorCount(log), 0) << store_test::allLines(log);
}

struct OpenFault {
  const char* name;
  std::atomic<bool> FaultVfs::*fault;
  Access access;       // how far opening gets
  bool readsTheFile;   // the stored values show, or the defaults
  const char* line;    // the one error line, once something is saved
};

const OpenFault kOpenFaults[] = {
    {"disk full", &FaultVfs::diskFull, Access::ReadWrite, true,
     "SaveStore: could not save to {file} now (database or disk is full (code 13)); keeping unsaved values in "
     "memory and retrying"},
    {"read-only file", &FaultVfs::readOnlyFiles, Access::ReadOnly, true,
     "SaveStore: cannot write {file} (the file is read-only); running on the values it holds, keeping changes "
     "in memory and retrying"},
    {"read-only folder", &FaultVfs::readOnlyFolder, Access::ReadOnly, true, "SaveStore: cannot write {file} ("},
    {"lock held elsewhere", &FaultVfs::locksTaken, Access::None, false,
     "SaveStore: cannot read {file} (database is locked (code 5)); running on defaults, keeping changes in "
     "memory and retrying"},
};

std::string withFile(std::string text, const std::filesystem::path& file) {
  text.replace(text.find("{file}"), 6, file.string());
  return text;
}

TEST_P(StoreFaults, AFaultAtOpenKeepsTheFileAndEverySave) {
  for (const OpenFault& fault : kOpenFaults) {
    SCOPED_TRACE(fault.name);
    TempDir dir;
    const auto file = dir / "save.db";
    writeProgress(file);
    const auto before = store_test::readFile(file);
    {
      FaultVfs faults;
      faults.*fault.fault = true;
      Log log;
      SaveStore store(file, log, GetParam());
      EXPECT_EQ(store.database().access(), fault.access);
      EXPECT_EQ(store.loadInt("LIFES", 3), fault.readsTheFile ? 7 : 3);
      store.saveInt("LIFES", 8);
      store.saveInt("MYCOINS", 5);
      store.table().waitForWriter();
      store.update();
      EXPECT_EQ(store.loadInt("LIFES", 3), 8);  // reads see the latest save
      EXPECT_EQ(store.loadInt("MYCOINS", 0), 5);
      EXPECT_TRUE(store.hasUnsaved());
      ASSERT_EQ(store_test::errorCount(log), 1) << store_test::allLines(log);
      EXPECT_EQ(log.lines().back().text.rfind(withFile(fault.line, file), 0), 0u) << log.lines().back().text;
      EXPECT_EQ(store_test::readFile(file), before);

      faults.clear();
      store.table().retryNow();
      store.table().waitForWriter();
      EXPECT_TRUE(store.database().writable());
      EXPECT_FALSE(store.hasUnsaved());
      EXPECT_EQ(store.savedCount(), store.saveCount());
      EXPECT_EQ(store_test::errorCount(log), 1) << store_test::allLines(log);
    }
    expectKeptAndWhole(dir, 8, 5);
  }
}

TEST_P(StoreFaults, ADiskThatFillsUpWhilePlayingKeepsSavesUntilThereIsRoom) {
  TempDir dir;
  const auto file = dir / "save.db";
  writeProgress(file);
  FaultVfs faults;
  Log log;
  {
    SaveStore store(file, log, GetParam());
    faults.diskFull = true;
    for (int coins = 1; coins <= 5; ++coins) store.saveInt("MYCOINS", coins);
    store.saveInt("LIFES", 8);
    store.table().waitForWriter();
    EXPECT_EQ(store.loadInt("MYCOINS", 0), 5);
    EXPECT_EQ(store.savedCount(), 0u);
    EXPECT_EQ(store_test::errorCount(log), 1) << store_test::allLines(log);
    faults.diskFull = false;
    store.table().retryNow();
    store.table().waitForWriter();
    EXPECT_EQ(store.savedCount(), store.saveCount());
    EXPECT_EQ(log.lines().back().text, "SaveStore: saved 2 kept values to " + file.string());

    // Full again later: a fault of its own, with a line of its own.
    faults.diskFull = true;
    store.saveInt("MYCOINS", 6);
    store.table().waitForWriter();
    EXPECT_EQ(store_test::errorCount(log), 2) << store_test::allLines(log);
    EXPECT_EQ(log.lines().back().text.rfind("SaveStore: could not save to " + file.string() + " now (", 0), 0u)
        << log.lines().back().text;
    faults.diskFull = false;
    store.table().retryNow();
    store.table().waitForWriter();
    EXPECT_EQ(log.lines().back().text, "SaveStore: saved 1 kept values to " + file.string());
    store.saveInt("MYCOINS", 5);
  }
  expectKeptAndWhole(dir, 8, 5);
}

TEST_P(StoreFaults, SavesStillKeptAtCloseAreNamedAsLost) {
  TempDir dir;
  const auto file = dir / "save.db";
  writeProgress(file);
  FaultVfs faults;
  Log log;
  {
    SaveStore store(file, log, GetParam());
    faults.locksTaken = true;
    store.saveInt("MYCOINS", 5);
    store.saveInt("LIFES", 8);
  }
  EXPECT_TRUE(store_test::hasErrorContaining(log, "SaveStore: could not save 2 values to " + file.string() +
                                                      " before closing (database is locked (code 5)); lost: "
                                                      "\"LIFES\", \"MYCOINS\""))
      << store_test::allLines(log);
  faults.clear();
  EXPECT_EQ(store_test::integrity(file), "ok");
  log.clear();
  SaveStore store(file, log, GetParam());
  EXPECT_EQ(store.loadInt("LIFES", 3), 7);
  EXPECT_EQ(store_test::errorCount(log), 0) << store_test::allLines(log);
}

TEST_P(StoreFaults, PreferencesKeepTheirValueThroughAFullDisk) {
  TempDir dir;
  FaultVfs faults;
  Log log;
  {
    PreferencesStore prefs(dir / "prefs.db", log, GetParam());
    faults.diskFull = true;
    prefs.setInt("PASSED", 1);
    prefs.table().waitForWriter();
    EXPECT_EQ(prefs.getInt("PASSED", 0), 1);
    EXPECT_TRUE(prefs.hasKey("PASSED"));
    EXPECT_TRUE(store_test::hasErrorContaining(log, "PreferencesStore: could not save to ")) << store_test::allLines(log);
    faults.diskFull = false;
  }
  PreferencesStore prefs(dir / "prefs.db", log);
  EXPECT_EQ(prefs.getInt("PASSED", 0), 1);
}

// The frame gives kept saves their next try: no later save is needed to write them.
TEST(StoreFaultsInTheGame, TheFrameWritesKeptSavesOnceTheDiskHasRoom) {
  TempDir dir;
  FaultVfs faults;
  Host host(HostSettings{.dataFolder = dir.path()});
  SaveStore& store = host.saves();
  faults.diskFull = true;
  store.saveInt("MYCOINS", 5);
  host.runFrame(1.0 / 60.0);
  EXPECT_TRUE(store.hasUnsaved());
  faults.diskFull = false;
  std::this_thread::sleep_for(ValueTable::kRetryInterval + std::chrono::milliseconds(20));
  host.runFrame(1.0 / 60.0);
  EXPECT_FALSE(store.hasUnsaved());
  EXPECT_EQ(store.savedCount(), 1u);
}

// Another program holds the write lock of the (WAL) save while the game runs: reads go on,
// saves are kept without waiting, a lock that lasts gets one line, and the saves are written
// once it ends.
TEST_P(StoreFaults, AnotherProgramsWriteLockNeverStallsASave) {
  TempDir dir;
  const auto file = dir / "save.db";
  writeProgress(file);
  LockHolder other(file, "BEGIN IMMEDIATE");
  Log log;
  {
    SaveStore store(file, log, GetParam());
    ASSERT_TRUE(other.take());
    store.saveInt("LIFES", 8);
    store.saveInt("MYCOINS", 5);
    EXPECT_EQ(store.savedCount(), 0u);  // kept, with the lock still held: nothing waited for it
    EXPECT_EQ(store.loadInt("LIFES", 3), 8);
    EXPECT_EQ(store.loadFloat("SensitivitySlider", 0.3f), 0.25f);
    EXPECT_EQ(store_test::errorCount(log), 0) << store_test::allLines(log);  // a moment's lock is normal

    std::this_thread::sleep_for(ValueTable::kRetryInterval + std::chrono::milliseconds(50));
    store.update();
    ASSERT_EQ(store_test::errorCount(log), 1) << store_test::allLines(log);
    EXPECT_EQ(log.lines().back().text, "SaveStore: could not save to " + file.string() +
                                           " now (database is locked (code 5)); keeping unsaved values in memory "
                                           "and retrying");
    EXPECT_TRUE(store.hasUnsaved());

    other.release();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (store.hasUnsaved() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      store.table().retryNow();
      store.table().waitForWriter();
    }
    EXPECT_FALSE(store.hasUnsaved());
  }
  expectKeptAndWhole(dir, 8, 5);
}

// In a file still in rollback-journal mode, another program's exclusive lock keeps readers
// out too: the game runs on defaults and the file is neither moved nor changed until it can
// be opened.
TEST_P(StoreFaults, AnExclusiveLockAtOpenNeitherMovesNorLosesTheFile) {
  TempDir dir;
  const auto file = dir / "save.db";
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "unix"), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE save_values(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"
                           " WITHOUT ROWID;"
                           "INSERT INTO save_values VALUES('LIFES', 1, 7), ('SensitivitySlider', 2, 0.25);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close_v2(db);
  }
  LockHolder other(file, "BEGIN EXCLUSIVE");
  ASSERT_TRUE(other.take());
  Log log;
  {
    SaveStore store(file, log, GetParam());
    EXPECT_EQ(store.database().access(), Access::None);
    EXPECT_EQ(store.loadInt("LIFES", 3), 3);
    store.saveInt("LIFES", 8);
    store.saveInt("MYCOINS", 5);
    EXPECT_EQ(store.loadInt("LIFES", 3), 8);
    ASSERT_EQ(store_test::errorCount(log), 1) << store_test::allLines(log);
    EXPECT_TRUE(store_test::hasErrorContaining(log, "running on defaults")) << store_test::allLines(log);
    other.release();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!store.database().writable() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      store.table().retryNow();
    }
    store.table().waitForWriter();
    EXPECT_TRUE(store.database().writable());
    EXPECT_FALSE(store.hasUnsaved());
  }
  expectKeptAndWhole(dir, 8, 5);
}

// Closing waits a little for a lock, so a save made just before the game closes still lands.
TEST_P(StoreFaults, ClosingWaitsBrieflyForALockToEnd) {
  TempDir dir;
  const auto file = dir / "save.db";
  writeProgress(file);
  LockHolder other(file, "BEGIN IMMEDIATE");
  Log log;
  {
    SaveStore store(file, log, GetParam());
    ASSERT_TRUE(other.take());
    store.saveInt("LIFES", 8);
    store.saveInt("MYCOINS", 5);
    EXPECT_TRUE(store.hasUnsaved());
    other.release(50);
  }
  EXPECT_EQ(store_test::errorCount(log), 0) << store_test::allLines(log);
  expectKeptAndWhole(dir, 8, 5);
}

// Power goes at a random moment of a storm of saves: what the disk holds is a whole file with
// every save up to some point and none after it, and whatever a checkpoint had synced.
TEST_P(StoreFaults, PowerLossLeavesAWholeFileWithSavesUpToAPoint) {
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> saves(0, 1500);
  for (int run = 0; run < 8; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    TempDir dir;
    const auto file = dir / "save.db";
    const int count = saves(random);
    {
      FaultVfs faults;
      faults.trackUnsyncedWrites();
      Log log;
      SaveStore store(file, log, GetParam());
      store.saveInt("progress", 42);
      store.table().waitForWriter();
      store.database().requestCheckpoint();
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (store.database().checkpointsDone() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      for (int i = 0; i < count; ++i) {
        store.saveInt("int-" + std::to_string(i), i);
        store.saveInt("latest", i);
      }
      faults.losePower();
    }  // the store closes on a dead disk
    std::filesystem::remove(dir / "save.db-shm");  // shared memory does not outlive the power
    EXPECT_EQ(store_test::integrity(file), "ok");
    Log log;
    SaveStore store(file, log, GetParam());
    EXPECT_EQ(store_test::errorCount(log), 0) << store_test::allLines(log);
    EXPECT_EQ(store.loadInt("progress", -1), 42);
    const int latest = store.loadInt("latest", -1);
    EXPECT_LT(latest, count);
    int wrong = 0;
    for (int i = 0; i < count; ++i) {
      const int value = store.loadInt("int-" + std::to_string(i), -1);
      wrong += i <= latest ? value != i : i > latest + 1 && value != -1;
    }
    EXPECT_EQ(wrong, 0) << "latest " << latest << " of " << count;
    for (const std::string& name : store_test::namesIn(dir.path())) {
      EXPECT_EQ(name.find(".corrupt"), std::string::npos) << name;
    }
  }
}

}  // namespace
}  // namespace esc
