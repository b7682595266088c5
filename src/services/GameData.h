#pragma once

#include <string>
#include <string_view>

namespace esc {

template <class R>
class Record;

// One of the maker's other games, as the more-games document lists it.
struct GameData {
  static constexpr std::string_view typeName = "GameData";
  static void declare(Record<GameData>& r);

  std::string GameName;
  std::string GameUrl;
  std::string GameIconUrl;
};

}  // namespace esc
