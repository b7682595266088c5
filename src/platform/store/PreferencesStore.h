#pragma once

#include <filesystem>
#include <string_view>

#include "platform/store/ValueTable.h"

namespace esc {

class Log;

// Player preferences: 32-bit integers by case-sensitive key, in their own SQLite file
// (normally <data>/prefs.db), apart from the save, committed the way saves are (see ValueTable).
class PreferencesStore {
public:
  PreferencesStore(std::filesystem::path file, Log& log, DiskWork work = kBuildDiskWork);

  int getInt(std::string_view key, int defaultValue);
  void setInt(std::string_view key, int value);
  bool hasKey(std::string_view key);

  // Once per frame: writes kept values when a try is due.
  void update() { table_.update(); }
  ValueTable& table() { return table_; }

  SqliteDatabase& database() { return table_.database(); }

private:
  Log& log_;
  ValueTable table_;
};

}  // namespace esc
