#pragma once

#include <string>

namespace esc {

template <class R>
class Record;

// One of the maker's other games, as the more-games document lists it.
struct GameData {
  static void declare(Record<GameData>& r);

  std::string GameName;
  std::string GameUrl;
  std::string GameIconUrl;
};

}  // namespace esc
