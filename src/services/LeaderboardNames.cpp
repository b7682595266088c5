/*
 * Indexes the names array by enum value, so both must keep the same order.
 */
#include "services/LeaderboardNames.h"

#include <cstddef>

namespace esc {

std::string_view boardName(LeaderboardNames board) {
  return EnumNames<LeaderboardNames>::names[static_cast<std::size_t>(board)];
}

}  // namespace esc
