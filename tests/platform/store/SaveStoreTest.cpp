/*
 * Exercises SaveStore from single values up to its commits: ints and floats must survive a reopen
 * unchanged, keys are taken literally, and a value of the wrong kind or shape yields the caller's
 * default and an error line. Later tests cover saves held in memory while the file cannot be
 * opened, the size of the write-ahead log, and the after-commit hook. The tests that look at the
 * file or the counters after a save call waitForWriter() first, because a save need not be
 * committed when saveInt() or saveFloat() returns.
 */
#include "platform/store/SaveStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <thread>

#include "platform/compat/BitCast.h"
#include "platform/core/Log.h"
#include "StoreTestSupport.h"

namespace esc {
namespace {

using store_test::TempDir;
using Kind = SaveStore::StoredKind;

TEST(SaveStore, MissingKeysGiveTheDefaultWithoutErrors) {
  TempDir dir;
  Log log;
  SaveStore store(dir / "save.db", log);
  EXPECT_EQ(store.loadInt("nothing", 42), 42);
  EXPECT_EQ(store.loadFloat("nothing", 1.5f), 1.5f);
  EXPECT_EQ(store.kindOf("nothing"), Kind::None);
  EXPECT_EQ(store_test::errorCount(log), 0) << store_test::allLines(log);
  EXPECT_TRUE(store.database().writable());
}

TEST(SaveStore, ReopenKeepsIntsIncludingExtremes) {
  TempDir dir;
  Log log;
  {
    SaveStore store(dir / "save.db", log);
    store.saveInt("zero", 0);
    store.saveInt("negative", -17);
    store.saveInt("min", INT_MIN);
    store.saveInt("max", INT_MAX);
    store.saveInt("overwritten", 1);
    store.saveInt("overwritten", 2);
  }
  // Opened after the first store is closed, so the values come from the file. The default 5
  // differs from each stored value and would show up if a key were lost.
  SaveStore store(dir / "save.db", log);
  EXPECT_EQ(store.loadInt("zero", 5), 0);
  EXPECT_EQ(store.loadInt("negative", 5), -17);
  EXPECT_EQ(store.loadInt("min", 5), INT_MIN);
  EXPECT_EQ(store.loadInt("max", 5), INT_MAX);
  EXPECT_EQ(store.loadInt("overwritten", 5), 2);
  EXPECT_EQ(store.kindOf("max"), Kind::Int);
  EXPECT_EQ(store_test::errorCount(log), 0) << store_test::allLines(log);
}

TEST(SaveStore, ReopenKeepsFloatsBitExact) {
  const float values[] = {0.3f,
                          0.4f,
                          -0.3f,
                          0.0f,
                          -0.0f,
                          1.0f / 3.0f,
                          123456.789f,
                          std::numeric_limits<float>::min(),
                          std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::lowest(),
                          std::numeric_limits<float>::epsilon(),
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN(),
                          -std::numeric_limits<float>::quiet_NaN(),
                          bit_cast<float>(std::uint32_t{0x7fa00001}),  // NaN with a payload
                          bit_cast<float>(std::uint32_t{0xffc12345})};
  TempDir dir;
  Log log;
  {
    SaveStore store(dir / "save.db", log);
    for (std::size_t i = 0; i < std::size(values); ++i) store.saveFloat("f" + std::to_string(i), values[i]);
  }
  SaveStore store(dir / "save.db", log);
  for (std::size_t i = 0; i < std::size(values); ++i) {
    // 99 is not among the saved values, so a missing key cannot pass for a loaded one. The
    // comparison is on bits because a NaN is unequal even to itself, while 0.0 and -0.0 compare
    // equal.
    const float loaded = store.loadFloat("f" + std::to_string(i), 99.0f);
    EXPECT_EQ(bit_cast<std::uint32_t>(loaded), bit_cast<std::uint32_t>(values[i]))
        << "value #" << i << " = " << values[i];
    EXPECT_EQ(store.kindOf("f" + std::to_string(i)), Kind::Float);
  }
  EXPECT_EQ(store_test::errorCount(log), 0) << store_test::allLines(log);
}

TEST(SaveStore, KeysAreCaseSensitive) {
  TempDir dir;
  Log log;
  SaveStore store(dir / "save.db", log);
  store.saveInt("Coins", 1);
  store.saveInt("coins", 2);
  // A float beside two ints: if the keys were folded together, this save would also change the
  // kind the other two read.
  store.saveFloat("COINS", 3.0f);
  EXPECT_EQ(store.loadInt("Coins", 0), 1);
  EXPECT_EQ(store.loadInt("coins", 0), 2);
  EXPECT_EQ(store.loadFloat("COINS", 0.0f), 3.0f);
  EXPECT_EQ(store.kindOf("cOins"), Kind::None);
  EXPECT_EQ(store.loadInt("cOins", -1), -1);
}

TEST(SaveStore, ReadingTheOtherTypeGivesTheDefaultAndAnError) {
  TempDir dir;
  Log log;
  SaveStore store(dir / "save.db", log);
  store.saveInt("lives", 3);
  store.saveFloat("speed", 2.5f);
  ASSERT_EQ(store_test::errorCount(log), 0);

  EXPECT_EQ(store.loadFloat("lives", 7.5f), 7.5f);
  // The count runs on through the test, so each mismatched read must add exactly one line.
  ASSERT_EQ(store_test::errorCount(log), 1);
  EXPECT_EQ(log.lines().back().text,
            "SaveStore: key \"lives\" holds an int but was read as a float; returning the default");

  EXPECT_EQ(store.loadInt("speed", -4), -4);
  ASSERT_EQ(store_test::errorCount(log), 2);
  EXPECT_EQ(log.lines().back().text,
            "SaveStore: key \"speed\" holds a float but was read as an int; returning the default");

  // The stored values are untouched.
  EXPECT_EQ(store.loadInt("lives", 0), 3);
  EXPECT_EQ(store.loadFloat("speed", 0.0f), 2.5f);
  EXPECT_EQ(store_test::errorCount(log), 2);
}

TEST(SaveStore, SavingTheOtherTypeReplacesTheKind) {
  TempDir dir;
  Log log;
  SaveStore store(dir / "save.db", log);
  store.saveInt("x", 1);
  EXPECT_EQ(store.kindOf("x"), Kind::Int);
  store.saveFloat("x", 0.5f);
  EXPECT_EQ(store.kindOf("x"), Kind::Float);
  EXPECT_EQ(store.loadFloat("x", 0.0f), 0.5f);
}

TEST(SaveStore, KeysWithQuotesAndSqlAreStoredLiterally) {
  const std::string keys[] = {"it's",
                              "\"double\"",
                              "x' OR '1'='1",
                              "x",
                              "'); DROP TABLE save_values; --",
                              "\"; DELETE FROM save_values; --",
                              "key with spaces ",
                              " ",
                              "%_*?",
                              "\xc3\xa9t\xc3\xa9",  // UTF-8
                              "semi;colon",
                              ""};
  TempDir dir;
  Log log;
  {
    SaveStore store(dir / "save.db", log);
    // Each key gets its own number, so a mix-up shows: "x" holds 103 while "x' OR '1'='1" holds
    // 102.
    for (std::size_t i = 0; i < std::size(keys); ++i) store.saveInt(keys[i], static_cast<int>(i) + 100);
  }
  SaveStore store(dir / "save.db", log);
  for (std::size_t i = 0; i < std::size(keys); ++i)
    EXPECT_EQ(store.loadInt(keys[i], -1), static_cast<int>(i) + 100) << "key [" << keys[i] << "]";
  EXPECT_EQ(store.loadInt("y", -1), -1);
  EXPECT_EQ(store_test::errorCount(log), 0) << store_test::allLines(log);

  // As many rows as keys means that no two keys shared a row and that no SQL inside a key deleted
  // or added any.
  auto q = store.database().query("SELECT count(*) FROM save_values");
  ASSERT_TRUE(q.step());
  EXPECT_EQ(q.columnInt64(0), static_cast<std::int64_t>(std::size(keys)));
}

// A row another program wrote, or an older game: the kind says how the value was saved, and a
// value that does not fit it is refused as it is read, never taken for a saved one.
TEST(SaveStore, StoredValuesThatDoNotFitTheirKindReadAsTheDefaultWithALine) {
  // `kind` goes into the row as it stands: 1 marks an int, 2 a float, and 7 is neither.
  // `sqliteType` is SQLite's own type number for the stored value, as the error line reports it: 1
  // integer, 2 float, 3 text, 5 null.
  struct Bad {
    const char* name;
    int kind;
    std::function<void(SqliteDatabase::Query&)> bindValue;
    bool asFloat;
    int sqliteType;
  };
  // Makes a binder for parameter 3. The inner lambda captures the number by value, as it runs
  // after this call has returned.
  const auto integer = [](std::int64_t v) { return [v](SqliteDatabase::Query& q) { q.bind(3, v); }; };
  // The integers under the float kind probe the check for NaN bits. 5 is the pattern of a tiny
  // number, not of a NaN. 0x17fc00000 cut to 32 bits would be 0x7fc00000, a NaN, and -1 would
  // become 0xffffffff, another one, so the range must be checked before narrowing.
  const Bad cases[] = {
      {"an int past 32 bits", 1, integer(std::int64_t{1} << 40), false, 1},
      {"an int below 32 bits", 1, integer(-(std::int64_t{1} << 40)), false, 1},
      {"an int kind holding text", 1, [](SqliteDatabase::Query& q) { q.bind(3, "12"); }, false, 3},
      {"an int kind holding a real", 1, [](SqliteDatabase::Query& q) { q.bind(3, 2.5); }, false, 2},
      {"an int kind holding nothing", 1, [](SqliteDatabase::Query& q) { q.bindNull(3); }, false, 5},
      {"a float kind holding text", 2, [](SqliteDatabase::Query& q) { q.bind(3, "0.5"); }, true, 3},
      {"a float kind holding bits that are no NaN", 2, integer(5), true, 1},
      {"a float kind holding bits past 32", 2, integer(0x17fc00000LL), true, 1},
      {"a float kind holding negative bits", 2, integer(-1), true, 1},
      {"an unknown kind", 7, integer(3), false, 1},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    Log log;
    SaveStore store(dir / "save.db", log);
    // Written past saveInt() and saveFloat(), which could not produce such rows.
    auto insert = store.database().query("INSERT INTO save_values(key, kind, value) VALUES('k', ?2, ?3)");
    insert.bind(2, c.kind);
    c.bindValue(insert);
    ASSERT_TRUE(insert.run());

    if (c.asFloat) {
      EXPECT_EQ(store.loadFloat("k", 1.5f), 1.5f);
    } else {
      EXPECT_EQ(store.loadInt("k", 42), 42);
    }
    ASSERT_EQ(store_test::errorCount(log), 1) << store_test::allLines(log);
    EXPECT_EQ(log.lines().back().text, "SaveStore: key \"k\" holds an unreadable value (kind " + std::to_string(c.kind) +
                                           ", SQLite type " + std::to_string(c.sqliteType) + "); returning the default");
  }
}

TEST(SaveStore, MissingFolderKeepsSavesInMemoryAndWritesThemOnceItExists) {
  TempDir dir;
  store_test::writeFile(dir / "later", {'x'});  // a file where the folder should be
  Log log;
  SaveStore store(dir / "later" / "save.db", log);
  EXPECT_EQ(store.database().access(), SqliteDatabase::Access::None);
  ASSERT_EQ(store_test::errorCount(log), 1) << store_test::allLines(log);
  EXPECT_TRUE(store_test::hasErrorContaining(log, "running on defaults, keeping changes in memory and retrying"));
  EXPECT_EQ(store.loadInt("coins", 4), 4);
  store.saveInt("coins", 6);
  store.saveFloat("speed", 0.3f);
  EXPECT_EQ(store.loadInt("coins", 4), 6);
  EXPECT_EQ(store.loadFloat("speed", 0.0f), 0.3f);
  // The int 6 is still only in memory, and reading it as a float adds the second error line, which
  // the count below includes.
  EXPECT_EQ(store.loadFloat("coins", 1.0f), 1.0f);  // type checks still apply
  EXPECT_TRUE(store.hasUnsaved());
  EXPECT_EQ(store_test::errorCount(log), 2) << store_test::allLines(log);  // the type check's

  // The plain file has to go first, since a directory cannot be created over it.
  std::filesystem::remove(dir / "later");
  std::filesystem::create_directory(dir / "later");
  // Retries at once, now that the folder exists; the checks below need the pending saves written,
  // hence the wait.
  store.table().retryNow();
  store.table().waitForWriter();
  EXPECT_TRUE(store.database().writable());
  EXPECT_FALSE(store.hasUnsaved());
  // Equal counts mean that each save made so far has reached the file, including those made before
  // it could be opened.
  EXPECT_EQ(store.savedCount(), store.saveCount());
  EXPECT_EQ(store.loadInt("coins", 4), 6);
  EXPECT_EQ(store_test::errorCount(log), 2) << store_test::allLines(log);
}

// Runs the tests below once for each way of doing the disk work listed in kEveryDiskWork.
class SaveStoreLog : public testing::TestWithParam<DiskWork> {};
INSTANTIATE_TEST_SUITE_P(Commits, SaveStoreLog, testing::ValuesIn(store_test::kEveryDiskWork),
                         store_test::diskWorkName);

// Commits one after another, each a few pages of log: without checkpoints the log would reach
// about 16 MB; it is checkpointed, started over and cut back instead.
TEST_P(SaveStoreLog, CheckpointsKeepTheLogSmall) {
  TempDir dir;
  Log log;
  SaveStore store(dir / "save.db", log, GetParam());
  std::uintmax_t largest = 0;
  for (int i = 0; i < 2000; ++i) {
    // Ten keys a round, 97 apart, drawn from "k0" to "k969", so that one commit touches rows
    // spread over the table. Round 100 writes k3, k100 and so on up to k876.
    for (int k = 0; k < 10; ++k) store.saveInt("k" + std::to_string(k * 97 + i % 97), i);
    // Waiting in each round keeps the rounds from being gathered into fewer, larger commits, and
    // lets the log be measured after each one.
    store.table().waitForWriter();
    largest = std::max(largest, std::filesystem::file_size(dir / "save.db-wal"));
  }
  EXPECT_EQ(store.savedCount(), store.saveCount());
  EXPECT_LE(largest, 5u * 1024u * 1024u);
  // 1999 % 97 is 59, so "k59" was written in the last round and must hold 1999.
  EXPECT_EQ(store.loadInt("k" + std::to_string(1999 % 97), -1), 1999);
  EXPECT_EQ(store_test::errorCount(log), 0) << store_test::allLines(log);
}

// The web build copies its data to the browser's storage from the after-commit hook: it runs
// once a save is committed, never before, on the game's thread.
TEST_P(SaveStoreLog, TheAfterCommitHookFollowsEachCommit) {
  TempDir dir;
  Log log;
  SaveStore store(dir / "save.db", log, GetParam());
  const std::thread::id game = std::this_thread::get_id();
  int calls = 0;
  std::string inTheFile;  // what another connection reads when the hook runs
  // Reads the file over a separate connection, which sees only committed rows; a hook that ran too
  // early would find the new value missing.
  store.database().setAfterCommit([&] {
    EXPECT_EQ(std::this_thread::get_id(), game);
    ++calls;
    inTheFile = store_test::rowsOf(dir / "save.db", "SELECT key, value FROM save_values ORDER BY key");
  });
  store.update();
  EXPECT_EQ(calls, 0);
  store.saveInt("LIFES", 4);
  store.table().waitForWriter();
  // The hook has already run when waitForWriter() returns, and on this thread, as the check inside
  // it shows.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(inTheFile, "LIFES|4");
  store.saveFloat("MusicSliderValue", 0.25f);
  store.saveInt("MYCOINS", 10);
  store.table().waitForWriter();
  // The two saves may be committed together or one after the other, so the number of calls is only
  // bounded from below.
  EXPECT_GE(calls, 2);
  // Keys sort by byte value, which puts "MYCOINS" before "MusicSliderValue": 'Y' is 0x59 and 'u'
  // is 0x75.
  EXPECT_EQ(inTheFile, "LIFES|4; MYCOINS|10; MusicSliderValue|0.25");
  const int before = calls;
  store.update();
  EXPECT_EQ(calls, before);  // nothing new committed
}

}  // namespace
}  // namespace esc
