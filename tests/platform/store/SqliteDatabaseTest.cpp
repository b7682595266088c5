/*
 * Drives SqliteDatabase the way an outside table would: plain SQL goes through exec, and values go
 * through query, bind, then run or step. One test writes rows, closes the database and reads them
 * back through a second one. The other shows that failures come back as false and as error lines
 * in the log.
 */
#include "platform/store/SqliteDatabase.h"

#include <gtest/gtest.h>

#include <string>

#include "StoreTestSupport.h"
#include "platform/core/Log.h"

namespace esc {
namespace {

using store_test::TempDir;
using Type = SqliteDatabase::ColumnType;

// What a later table (e.g. the leaderboard) does with the helpers.
TEST(SqliteDatabase, ExecAndBoundQueriesFromOutside) {
  TempDir dir;
  Log log;
  {
    SqliteDatabase db(dir / "board.db", log);
    ASSERT_TRUE(db.exec("CREATE TABLE IF NOT EXISTS scores(name TEXT NOT NULL, ms INTEGER NOT NULL, shot BLOB)"));
    const std::uint8_t shot[] = {0, 1, 2, 255};
    for (int i = 0; i < 3; ++i) {
      auto q = db.query("INSERT INTO scores(name, ms, shot) VALUES(?1, ?2, ?3)");
      // The quote and DROP TABLE text would break the statement if pasted into the SQL; bound, it
      // is plain data. The times fall as i grows: 1000, 999, 998.
      q.bind(1, "Robert'); DROP TABLE scores; --" + std::to_string(i)).bind(2, 1000 - i).bindBlob(3, shot);
      EXPECT_TRUE(q.run());
      EXPECT_EQ(db.changes(), 1);
    }
  }
  SqliteDatabase db(dir / "board.db", log);
  auto q = db.query("SELECT name, ms, shot FROM scores ORDER BY ms LIMIT ?1");
  q.bind(1, 2);
  ASSERT_TRUE(q.step());
  // The smallest time comes first, so this is the row of i = 2 with 998; LIMIT 2 drops the row
  // with 1000.
  EXPECT_EQ(q.columnText(0), "Robert'); DROP TABLE scores; --2");
  EXPECT_EQ(q.columnType(1), Type::Integer);
  EXPECT_EQ(q.columnInt64(1), 998);
  ASSERT_EQ(q.columnBlob(2).size(), 4u);
  EXPECT_EQ(q.columnBlob(2)[3], 255);
  ASSERT_TRUE(q.step());
  EXPECT_FALSE(q.step());
  EXPECT_TRUE(q.ok());
  EXPECT_EQ(store_test::errorCount(log), 0) << store_test::allLines(log);
}

TEST(SqliteDatabase, ErrorsAreLoggedNotThrown) {
  TempDir dir;
  Log log;
  SqliteDatabase db(dir / "x.db", log, {}, "Test");
  EXPECT_FALSE(db.exec("THIS IS NOT SQL"));
  EXPECT_EQ(store_test::errorCount(log), 1);
  auto q = db.query("SELECT * FROM missing_table WHERE a = ?1");
  EXPECT_FALSE(q.ok());
  q.bind(1, 5);
  EXPECT_FALSE(q.step());
  // One line from exec and one from the failed query; binding and stepping that query add none.
  EXPECT_EQ(store_test::errorCount(log), 2);
  EXPECT_TRUE(store_test::hasErrorContaining(log, "Test: "));
}

}  // namespace
}  // namespace esc
