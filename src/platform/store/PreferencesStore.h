#pragma once

#include <filesystem>
#include <string_view>

#include "platform/store/SqliteDatabase.h"

namespace esc {

class Log;

// Player preferences: 32-bit integers by case-sensitive key, in their own SQLite file
// (normally <data>/prefs.db), apart from the save. setInt() returns once committed.
class PreferencesStore {
public:
  PreferencesStore(std::filesystem::path file, Log& log);

  int getInt(std::string_view key, int defaultValue);
  void setInt(std::string_view key, int value);
  bool hasKey(std::string_view key);

  SqliteDatabase& database() { return db_; }

private:
  Log& log_;
  SqliteDatabase db_;
};

}  // namespace esc
