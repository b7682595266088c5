// Only damage moves a file aside, whichever store holds it: the damaged file (and what the
// journal left beside it) goes to the next `.corrupt-N` name that neither it nor any of its
// companion files already takes, one error line says why and where, and a fresh file is used
// and kept.

#include "platform/store/PreferencesStore.h"
#include "platform/store/SaveStore.h"
#include "platform/store/SqliteDatabase.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "StoreTestSupport.h"

namespace esc {
namespace {

using store_test::TempDir;

// The same few operations on each store: a whole number under a key, and the file beneath.
class AnyStore {
public:
  virtual ~AnyStore() = default;
  virtual int get(const std::string& key, int defaultValue) = 0;
  virtual void set(const std::string& key, int value) = 0;
  virtual SqliteDatabase& database() = 0;
};

class Save final : public AnyStore {
public:
  Save(const std::filesystem::path& file, Log& log) : store_(file, log) {}
  int get(const std::string& key, int defaultValue) override { return store_.loadInt(key, defaultValue); }
  void set(const std::string& key, int value) override { store_.saveInt(key, value); }
  SqliteDatabase& database() override { return store_.database(); }

private:
  SaveStore store_;
};

class Preferences final : public AnyStore {
public:
  Preferences(const std::filesystem::path& file, Log& log) : store_(file, log) {}
  int get(const std::string& key, int defaultValue) override { return store_.getInt(key, defaultValue); }
  void set(const std::string& key, int value) override { store_.setInt(key, value); }
  SqliteDatabase& database() override { return store_.database(); }

private:
  PreferencesStore store_;
};

// A database of its own schema, whose table `t` the file must hold in this shape.
class Database final : public AnyStore {
public:
  static constexpr const char* schema =
      "CREATE TABLE IF NOT EXISTS t(a, b); CREATE INDEX IF NOT EXISTS tb ON t(b);";
  Database(const std::filesystem::path& file, Log& log) : db_(file, log, schema, "Test") {}
  int get(const std::string& key, int defaultValue) override {
    auto q = db_.query("SELECT b FROM t WHERE a = ?1");
    q.bind(1, key);
    return q.step() ? static_cast<int>(q.columnInt64(0)) : defaultValue;
  }
  void set(const std::string& key, int value) override {
    db_.query("INSERT INTO t(a, b) VALUES(?1, ?2)").bind(1, key).bind(2, value).run();
  }
  SqliteDatabase& database() override { return db_; }

private:
  SqliteDatabase db_;
};

enum class Kind { Save, Preferences, Database };

std::unique_ptr<AnyStore> open(Kind kind, const std::filesystem::path& file, Log& log) {
  switch (kind) {
    case Kind::Save: return std::make_unique<Save>(file, log);
    case Kind::Preferences: return std::make_unique<Preferences>(file, log);
    case Kind::Database: return std::make_unique<Database>(file, log);
  }
  return nullptr;
}

void runSql(const std::filesystem::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "unix"), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close_v2(db);
}

void writeGarbage(const std::filesystem::path& file) { store_test::writeFile(file, store_test::garbage(10000, 7)); }

// A database SQLite opens without an error whose check lists a problem row: a NULL in a
// column the schema, rewritten behind SQLite's back, says is NOT NULL.
void writeProblemRows(const std::filesystem::path& file) {
  runSql(file,
         "CREATE TABLE t(a); INSERT INTO t VALUES(NULL); PRAGMA writable_schema = ON;"
         "UPDATE sqlite_schema SET sql = 'CREATE TABLE t(a NOT NULL)' WHERE name = 't';");
}

void writeDamagedPages(const std::filesystem::path& file) {
  Log log;
  {
    SaveStore store(file, log);
    for (int i = 0; i < 3000; ++i) store.saveInt("key-" + std::to_string(i), i);
  }
  ASSERT_FALSE(std::filesystem::exists(file.string() + "-wal"));  // fully checkpointed at close
  auto bytes = store_test::readFile(file);
  ASSERT_GT(bytes.size(), 8192u);
  // Keep the header page, smash the rest.
  for (std::size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5);
  store_test::writeFile(file, bytes);
}

struct MoveAsideCase {
  const char* name;
  Kind kind;
  const char* file;
  std::function<void(const std::filesystem::path&)> damage;
  std::string why;                  // the start of the reason in the line
  std::vector<std::string> before;  // names already in the folder
  std::string movedTo;
  bool withWal = false;  // a -wal beside the damaged file, which goes along
  // What goes along beside the moved file: its journal, and what SQLite made beside a WAL file
  // while judging it.
  std::vector<std::string> along = {};
};

TEST(MoveAside, DamagedFilesOfEveryStoreGoToTheNextFreeNameAndAFreshOneIsKept) {
  const MoveAsideCase cases[] = {
      {"save: not a database", Kind::Save, "save.db", writeGarbage, "file is not a database", {}, "save.db.corrupt-1"},
      {"preferences: not a database", Kind::Preferences, "prefs.db", writeGarbage, "file is not a database", {},
       "prefs.db.corrupt-1"},
      {"database: a table the schema cannot be applied to", Kind::Database, "s.db",
       [](const std::filesystem::path& file) { runSql(file, "CREATE TABLE t(a)"); }, "its table \"t\" has a foreign shape",
       {}, "s.db.corrupt-1"},
      {"save: a table of its name with another shape", Kind::Save, "save.db",
       [](const std::filesystem::path& file) {
         runSql(file, "CREATE TABLE save_values(key TEXT, value); INSERT INTO save_values VALUES('coins', 7);");
       },
       "its table \"save_values\" has a foreign shape", {}, "save.db.corrupt-1"},
      {"save: damaged pages", Kind::Save, "save.db", writeDamagedPages, "", {}, "save.db.corrupt-1", false,
       {"-shm", "-wal"}},
      {"save: an integrity check that lists problems", Kind::Save, "save.db", writeProblemRows,
       "quick_check failed: NULL value in t.a", {}, "save.db.corrupt-1"},
      {"preferences: an integrity check that lists problems", Kind::Preferences, "prefs.db", writeProblemRows,
       "quick_check failed: NULL value in t.a", {}, "prefs.db.corrupt-1"},
      {"save: a second damage goes next to the first, with its journal", Kind::Save, "save.db", writeGarbage,
       "file is not a database", {"save.db.corrupt-1"}, "save.db.corrupt-2", true, {"-shm", "-wal"}},
      {"save: a name one of whose companions is there is taken", Kind::Save, "save.db", writeGarbage,
       "file is not a database", {"save.db.corrupt-1-wal", "save.db.corrupt-2-shm", "save.db.corrupt-3-journal"},
       "save.db.corrupt-4"},
  };
  for (const MoveAsideCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::filesystem::path file = dir / c.file;
    for (const std::string& name : c.before) store_test::writeFile(dir / name, store_test::garbage(100, 1));
    c.damage(file);
    if (c.withWal) store_test::writeFile(file.string() + "-wal", store_test::garbage(500, 9));
    const auto damaged = store_test::readFile(file);

    Log log;
    {
      const auto store = open(c.kind, file, log);
      ASSERT_EQ(store_test::errorCount(log), 1) << store_test::allLines(log);
      const std::string& line = log.lines().back().text;
      EXPECT_NE(line.find("database " + file.string() + " is damaged (" + c.why), std::string::npos) << line;
      EXPECT_TRUE(line.ends_with("); moved it aside to " + (dir / c.movedTo).string() + " and started a fresh one"))
          << line;
      EXPECT_TRUE(store->database().writable());
      EXPECT_EQ(store->get("coins", 5), 5);
      store->set("coins", 9);
      EXPECT_EQ(store->get("coins", 5), 9);
    }
    EXPECT_EQ(store_test::readFile(dir / c.movedTo), damaged);
    std::vector<std::string> names = c.before;
    names.push_back(c.file);
    names.push_back(c.movedTo);
    for (const std::string& suffix : c.along) names.push_back(c.movedTo + suffix);
    if (c.withWal) {
      EXPECT_EQ(store_test::readFile(dir / (c.movedTo + "-wal")), store_test::garbage(500, 9));
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(store_test::namesIn(dir.path()), names);

    // The fresh file is kept.
    log.clear();
    const auto reopened = open(c.kind, file, log);
    EXPECT_EQ(reopened->get("coins", 5), 9);
    EXPECT_EQ(store_test::errorCount(log), 0) << store_test::allLines(log);
  }
}

}  // namespace
}  // namespace esc
