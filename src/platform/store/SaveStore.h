#pragma once

#include <filesystem>
#include <string_view>

#include "platform/store/SqliteDatabase.h"

namespace esc {

class Log;

// The game's save: typed values (32-bit ints and floats) by case-sensitive key, in a SQLite
// file (normally <data>/save.db). Every save returns only once it is committed.
//
// Reading a key with the other type (an int as a float or the reverse) returns the default
// and logs an error line. Floats round-trip bit-exactly, including -0, infinities and NaN
// (NaNs keep their bit pattern: they are stored as their bits, everything else as REAL).
// Problems with the file itself are handled by SqliteDatabase (moved aside, logged).
class SaveStore {
public:
  enum class StoredKind { None, Int, Float };

  SaveStore(std::filesystem::path file, Log& log);

  int loadInt(std::string_view key, int defaultValue);
  float loadFloat(std::string_view key, float defaultValue);
  void saveInt(std::string_view key, int value);
  void saveFloat(std::string_view key, float value);
  StoredKind kindOf(std::string_view key);

  // For later tables in the same file (e.g. the leaderboard).
  SqliteDatabase& database() { return db_; }

private:
  struct Stored;
  Stored read(std::string_view key);
  void write(std::string_view key, int kind, bool isReal, std::int64_t integer, double real);

  Log& log_;
  SqliteDatabase db_;
};

}  // namespace esc
