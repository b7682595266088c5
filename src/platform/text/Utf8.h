#pragma once

#include <cstddef>
#include <string_view>

namespace esc {

// The replacement character shown for bytes that are not valid UTF-8.
inline constexpr char32_t kReplacementChar = 0xFFFD;

// Decodes the code point starting at `pos` and moves `pos` past it. A malformed,
// overlong or surrogate sequence yields kReplacementChar and skips one byte, so
// decoding always makes progress. `pos` must be less than text.size().
char32_t decodeUtf8(std::string_view text, std::size_t& pos);

}  // namespace esc
