#include "platform/store/PreferencesStore.h"

#include <limits>
#include <string>

#include "platform/core/Log.h"

namespace esc {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS preferences("
    " key TEXT PRIMARY KEY NOT NULL,"
    " value INTEGER NOT NULL"
    ") WITHOUT ROWID;";

}  // namespace

PreferencesStore::PreferencesStore(std::filesystem::path file, Log& log)
    : log_(log), db_(std::move(file), log, kSchema, "PreferencesStore") {}

int PreferencesStore::getInt(std::string_view key, int defaultValue) {
  auto q = db_.query("SELECT value FROM preferences WHERE key = ?1");
  q.bind(1, key);
  if (!q.step()) return defaultValue;
  const std::int64_t value = q.columnInt64(0);
  if (q.columnType(0) != SqliteDatabase::ColumnType::Integer || value < std::numeric_limits<int>::min() ||
      value > std::numeric_limits<int>::max()) {
    log_.error("PreferencesStore: key \"" + std::string(key) +
               "\" does not hold a 32-bit int; returning the default");
    return defaultValue;
  }
  return static_cast<int>(value);
}

void PreferencesStore::setInt(std::string_view key, int value) {
  auto q = db_.query(
      "INSERT INTO preferences(key, value) VALUES(?1, ?2)"
      " ON CONFLICT(key) DO UPDATE SET value = excluded.value");
  q.bind(1, key).bind(2, value);
  if (!q.run())
    log_.error("PreferencesStore: could not save key \"" + std::string(key) + "\"; the value is lost");
}

bool PreferencesStore::hasKey(std::string_view key) {
  auto q = db_.query("SELECT 1 FROM preferences WHERE key = ?1");
  q.bind(1, key);
  return q.step();
}

}  // namespace esc
