#pragma once

#include <array>
#include <string_view>

namespace esc {

template <class E>
struct EnumNames;

// The game's two online leaderboards.
enum class LeaderboardNames { LastStage, BestTime };

template <>
struct EnumNames<LeaderboardNames> {
  static constexpr std::array names{"LastStage", "BestTime"};
};

// The name the game-services client knows the board by.
std::string_view boardName(LeaderboardNames board);

}  // namespace esc
