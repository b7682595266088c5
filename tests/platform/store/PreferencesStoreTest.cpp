/*
 * Checks that PreferencesStore keeps ints by exact key across a reopen, apart from a SaveStore's
 * file, and falls back to the caller's default for a stored value that is no 32-bit int. Each test
 * works in its own TempDir and counts or reads the Log's error lines where those matter.
 */
#include "platform/store/PreferencesStore.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>

#include "StoreTestSupport.h"
#include "platform/core/Log.h"
#include "platform/store/SaveStore.h"

namespace esc {
namespace {

using store_test::TempDir;

TEST(PreferencesStore, DefaultsSetAndReopen) {
  TempDir dir;
  Log log;
  {
    PreferencesStore prefs(dir / "prefs.db", log);
    EXPECT_FALSE(prefs.hasKey("volume"));
    EXPECT_EQ(prefs.getInt("volume", 80), 80);
    prefs.setInt("volume", 35);
    prefs.setInt("min", INT_MIN);
    prefs.setInt("max", INT_MAX);
    prefs.setInt("volume", 40);
    EXPECT_TRUE(prefs.hasKey("volume"));
  }
  // The block above has closed the first store, so these values come from the file. The second
  // write to "volume" replaced 35 with 40.
  PreferencesStore prefs(dir / "prefs.db", log);
  EXPECT_TRUE(prefs.hasKey("volume"));
  EXPECT_EQ(prefs.getInt("volume", 80), 40);
  EXPECT_EQ(prefs.getInt("min", 0), INT_MIN);
  EXPECT_EQ(prefs.getInt("max", 0), INT_MAX);
  EXPECT_EQ(store_test::errorCount(log), 0) << store_test::allLines(log);
}

TEST(PreferencesStore, KeysAreCaseSensitiveAndLiteral) {
  TempDir dir;
  Log log;
  PreferencesStore prefs(dir / "prefs.db", log);
  prefs.setInt("Volume", 1);
  prefs.setInt("volume", 2);
  prefs.setInt("a' OR '1'='1", 3);
  prefs.setInt("'); DROP TABLE preferences; --", 4);
  EXPECT_EQ(prefs.getInt("Volume", 0), 1);
  EXPECT_EQ(prefs.getInt("volume", 0), 2);
  EXPECT_FALSE(prefs.hasKey("VOLUME"));
  // A key pasted into the SQL text would end at its quote and leave "a" as the value compared;
  // bound as a parameter, the whole string is the key.
  EXPECT_FALSE(prefs.hasKey("a"));
  EXPECT_EQ(prefs.getInt("a' OR '1'='1", 0), 3);
  EXPECT_EQ(prefs.getInt("'); DROP TABLE preferences; --", 0), 4);
  EXPECT_EQ(prefs.getInt("Volume", 0), 1);
}

TEST(PreferencesStore, LivesApartFromTheSave) {
  TempDir dir;
  Log log;
  PreferencesStore prefs(dir / "prefs.db", log);
  SaveStore save(dir / "save.db", log);
  prefs.setInt("shared", 1);
  save.saveInt("shared", 2);
  EXPECT_EQ(prefs.getInt("shared", 0), 1);
  EXPECT_EQ(save.loadInt("shared", 0), 2);
  EXPECT_TRUE(std::filesystem::exists(dir / "prefs.db"));
  EXPECT_TRUE(std::filesystem::exists(dir / "save.db"));
}

// A value another program wrote that is no 32-bit int is refused as it is read.
TEST(PreferencesStore, StoredValuesThatAreNoIntReadAsTheDefaultWithALine) {
  // 1 << 40 has only zeros in its low 32 bits, so plain narrowing would return 0 instead of the
  // default 80.
  const struct {
    const char* name;
    std::function<void(SqliteDatabase::Query&)> bindValue;
  } cases[] = {
      {"text", [](SqliteDatabase::Query& q) { q.bind(2, "loud"); }},
      {"a real", [](SqliteDatabase::Query& q) { q.bind(2, 0.5); }},
      {"past 32 bits", [](SqliteDatabase::Query& q) { q.bind(2, std::int64_t{1} << 40); }},
      {"below 32 bits", [](SqliteDatabase::Query& q) { q.bind(2, -(std::int64_t{1} << 40)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    Log log;
    PreferencesStore prefs(dir / "prefs.db", log);
    // Goes past setInt(), which takes only an int. The key is written out in the statement, and
    // the cases bind the value as parameter 2.
    auto insert = prefs.database().query("INSERT INTO preferences(key, value) VALUES('volume', ?2)");
    c.bindValue(insert);
    ASSERT_TRUE(insert.run());
    EXPECT_EQ(prefs.getInt("volume", 80), 80);
    ASSERT_EQ(store_test::errorCount(log), 1) << store_test::allLines(log);
    EXPECT_EQ(log.lines().back().text,
              "PreferencesStore: key \"volume\" does not hold a 32-bit int; returning the default");
  }
}

}  // namespace
}  // namespace esc
