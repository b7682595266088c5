#pragma once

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

struct ParsedJson {
  Json value;         // null on failure
  std::string error;  // empty on success
  std::size_t line = 0;  // on failure, the line (from 1) where the document went wrong, when known
  bool ok() const { return error.empty(); }
};

// Never throws; a number past the double range (1e400) is an error like any other.
ParsedJson parseJsonSafely(std::string_view text, const JsonLimits& limits = {});

}  // namespace esc
