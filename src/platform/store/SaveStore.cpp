/*
 * Maps typed game values onto rows holding a key, a kind and a value, and hands the rows to
 * ValueTable. Saving records the kind beside the value; loading goes through read(), which checks
 * that kind and SQLite type agree, and then loadInt() or loadFloat() checks that the kind is the
 * one asked for. Either mismatch logs an error and gives the caller's default.
 */
#include "platform/store/SaveStore.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/compat/BitCast.h"
#include "platform/core/Log.h"

namespace esc {

namespace {

// Stored kinds (column `kind`).
constexpr int kKindInt = 1;
// Both kind numbers are written into the file, so changing one would make existing saves
// unreadable.
constexpr int kKindFloat = 2;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS save_values("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"
    " value"  // no declared type: the value is stored exactly as bound
    ") WITHOUT ROWID;";

constexpr ValueTable::Layout kLayout{"SaveStore", kSchema, "save_values", true};

const char* kindName(int kind) { return kind == kKindInt ? "an int" : kind == kKindFloat ? "a float" : "an unknown type"; }

}  // namespace

// The result of read(): `integer` or `real` is meaningful only when `valid` is true, and `kind`
// tells which.
struct SaveStore::Stored {
  int kind = 0;  // 0: absent
  bool valid = false;
  std::int64_t integer = 0;
  float real = 0.0f;
};

SaveStore::SaveStore(std::filesystem::path file, Log& log, DiskWork work)
    : log_(log), table_(std::move(file), log, kLayout, work) {}

// An absent key returns early with kind 0 and no log line. A kind that is neither int nor float
// matches no branch below, so it stays invalid and is logged.
SaveStore::Stored SaveStore::read(std::string_view key) {
  Stored stored;
  const std::optional<StoredValue> found = table_.read(key);
  if (!found) return stored;
  stored.kind = found->kind;
  using Type = SqliteDatabase::ColumnType;
  const Type type = found->type;
  if (stored.kind == kKindInt && type == Type::Integer) {
    stored.integer = found->integer;
    stored.valid = stored.integer >= std::numeric_limits<int>::min() &&
                   stored.integer <= std::numeric_limits<int>::max();
  } else if (stored.kind == kKindFloat && type == Type::Float) {
    stored.real = static_cast<float>(found->real);
    stored.valid = true;
  } else if (stored.kind == kKindFloat && type == Type::Integer) {
    // A NaN, kept as its bit pattern.
    const std::int64_t bits = found->integer;
    stored.real = bit_cast<float>(static_cast<std::uint32_t>(bits));
    // The range is tested on the full 64 bits because the cast above drops the upper half. The
    // isnan test refuses ordinary numbers: 2143289344 (0x7fc00000) is a NaN and passes, while 1
    // decodes to a tiny float and is refused.
    stored.valid = bits >= 0 && bits <= 0xffffffffLL && std::isnan(stored.real);
  }
  if (!stored.valid) {
    log_.error("SaveStore: key \"" + std::string(key) + "\" holds an unreadable value (kind " +
               std::to_string(stored.kind) + ", SQLite type " + std::to_string(static_cast<int>(type)) +
               "); returning the default");
  }
  return stored;
}

int SaveStore::loadInt(std::string_view key, int defaultValue) {
  const Stored stored = read(key);
  // Silent here, since read() has already logged an invalid value and an absent key is no error.
  if (stored.kind == 0 || !stored.valid) return defaultValue;
  if (stored.kind != kKindInt) {
    log_.error("SaveStore: key \"" + std::string(key) + "\" holds " + kindName(stored.kind) +
               " but was read as an int; returning the default");
    return defaultValue;
  }
  return static_cast<int>(stored.integer);
}

float SaveStore::loadFloat(std::string_view key, float defaultValue) {
  const Stored stored = read(key);
  if (stored.kind == 0 || !stored.valid) return defaultValue;
  // Only a valid int can get here, as read() accepts no other kind; it is not converted to a
  // float.
  if (stored.kind != kKindFloat) {
    log_.error("SaveStore: key \"" + std::string(key) + "\" holds " + kindName(stored.kind) +
               " but was read as a float; returning the default");
    return defaultValue;
  }
  return stored.real;
}

// Looks at the kind alone, not at the value, so it can answer Int for a key whose value loadInt()
// refuses. An unknown kind answers None, just like an absent key.
SaveStore::StoredKind SaveStore::kindOf(std::string_view key) {
  const std::optional<StoredValue> found = table_.read(key);
  if (!found) return StoredKind::None;
  switch (found->kind) {
    case kKindInt: return StoredKind::Int;
    case kKindFloat: return StoredKind::Float;
    default: return StoredKind::None;
  }
}

void SaveStore::saveInt(std::string_view key, int value) {
  table_.write(key, {kKindInt, SqliteDatabase::ColumnType::Integer, value, 0.0});
}

void SaveStore::saveFloat(std::string_view key, float value) {
  // SQLite turns a NaN REAL into NULL, so a NaN is stored as its bits (an INTEGER).
  if (std::isnan(value))
    table_.write(key, {kKindFloat, SqliteDatabase::ColumnType::Integer, bit_cast<std::uint32_t>(value), 0.0});
  else
    table_.write(key, {kKindFloat, SqliteDatabase::ColumnType::Float, 0, static_cast<double>(value)});
}

}  // namespace esc
