// The more-games list as it comes from the remote configuration, read and written back.
#include "services/JsonHelper.h"
#include "services/GameData.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace esc;
  Log log;
  const auto games = JsonHelper::FromJson<GameData>(std::string_view(reinterpret_cast<const char*>(data), size), log);
  const std::string written = JsonHelper::ToJson(games, true);
  // What was written reads back as the same number of games.
  if (JsonHelper::FromJson<GameData>(written, log).size() != games.size()) __builtin_trap();
  return 0;
}
