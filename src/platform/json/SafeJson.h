#pragma once

#include "platform/core/Result.h"
#include "platform/reflect/Json.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace esc {

// Text from outside (the network, a cache file) is checked for size and nesting before it is
// parsed, so a huge or deeply nested document is refused instead of exhausting memory or stack.
struct JsonLimits {
  std::size_t maxBytes = 1u << 20;
  int maxDepth = 64;
};

// Never throws; a number past the double range (1e400) is an error like any other. On failure
// `failedLine` and `failedColumn` (when given) get the line and column, from 1, where the
// document went wrong.
Result<Json> parseJsonSafely(std::string_view text, const JsonLimits& limits = {}, std::size_t* failedLine = nullptr,
                             std::size_t* failedColumn = nullptr);

}  // namespace esc
