#pragma once

#include <cstddef>
#include <string_view>

namespace esc {

// The length of the address's "http://" or "https://" (in any case), or 0 for any other scheme:
// the only schemes the game downloads from.
std::size_t webSchemeLength(std::string_view url);

}  // namespace esc
