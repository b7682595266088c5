#pragma once

#include <cstdint>

#include "platform/store/SqliteDatabase.h"

namespace esc {

// One value as a key-value table holds it: a kind tag (0 in a table without one) and the
// value's SQLite type with its integer or real (any other type is kept as found, unread).
struct StoredValue {
  using Type = SqliteDatabase::ColumnType;
  int kind = 0;
  Type type = Type::Integer;
  std::int64_t integer = 0;
  double real = 0.0;
};

}  // namespace esc
