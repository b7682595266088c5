/*
 * Keeps integer preferences as rows of one SQLite table, leaving the file and the timing of writes
 * to ValueTable. Reads check type and range before narrowing to int.
 */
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

constexpr ValueTable::Layout kLayout{"PreferencesStore", kSchema, "preferences", false};

}  // namespace

PreferencesStore::PreferencesStore(std::filesystem::path file, Log& log, DiskWork work)
    : log_(log), table_(std::move(file), log, kLayout, work) {}

int PreferencesStore::getInt(std::string_view key, int defaultValue) {
  const std::optional<StoredValue> found = table_.read(key);
  if (!found) return defaultValue;
  // An INTEGER column can still hold text or a 64-bit number: 3000000000 exceeds 2147483647, so it
  // yields the default and an error line, while a missing key yields the default silently.
  if (found->type != SqliteDatabase::ColumnType::Integer || found->integer < std::numeric_limits<int>::min() ||
      found->integer > std::numeric_limits<int>::max()) {
    log_.error("PreferencesStore: key \"" + std::string(key) +
               "\" does not hold a 32-bit int; returning the default");
    return defaultValue;
  }
  return static_cast<int>(found->integer);
}

void PreferencesStore::setInt(std::string_view key, int value) {
  // The leading 0 fills the kind, for which this table has no column.
  table_.write(key, {0, SqliteDatabase::ColumnType::Integer, value, 0.0});
}

bool PreferencesStore::hasKey(std::string_view key) { return table_.read(key).has_value(); }

}  // namespace esc
