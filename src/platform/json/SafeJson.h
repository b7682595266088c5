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
  bool ok() const { return error.empty(); }
};

// Never throws.
ParsedJson parseJsonSafely(std::string_view text, const JsonLimits& limits = {});

}  // namespace esc
