#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "platform/store/ValueTable.h"

namespace esc {

class Log;

// The game's save: typed values (32-bit ints and floats) by case-sensitive key, in a SQLite
// file (normally <data>/save.db). A save is handed to the writer thread and committed moments
// later (at once, on the caller, in a build without threads); one that the file does not allow
// now is kept and written later (see ValueTable): loads always return the latest save.
//
// Reading a key with the other type (an int as a float or the reverse) returns the default
// and logs an error line. Floats round-trip bit-exactly, including -0, infinities and NaN
// (NaNs keep their bit pattern: they are stored as their bits, everything else as REAL).
// Problems with the file itself are handled by SqliteDatabase (only damage moves it aside).
class SaveStore {
public:
  enum class StoredKind { None, Int, Float };

  SaveStore(std::filesystem::path file, Log& log, DiskWork work = kBuildDiskWork);

  int loadInt(std::string_view key, int defaultValue);
  float loadFloat(std::string_view key, float defaultValue);
  void saveInt(std::string_view key, int value);
  void saveFloat(std::string_view key, float value);
  StoredKind kindOf(std::string_view key);

  // Once per frame: writes kept saves when a try is due.
  void update() { table_.update(); }

  // Saves asked for so far and how many of them are committed (see ValueTable).
  std::uint64_t saveCount() const { return table_.writeCount(); }
  std::uint64_t savedCount() const { return table_.savedCount(); }
  bool hasUnsaved() const { return table_.hasUnsaved(); }
  ValueTable& table() { return table_; }

  // For later tables in the same file (e.g. the leaderboard).
  SqliteDatabase& database() { return table_.database(); }

private:
  struct Stored;
  Stored read(std::string_view key);

  Log& log_;
  ValueTable table_;
};

}  // namespace esc
