// The game's settings file, read and applied to a fresh engine's services.
#include "app/GameSettings.h"
#include "platform/core/Log.h"
#include "platform/host/Host.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace esc;
  Log log;
  const GameSettings settings = parseGameSettings(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz", log);
  Host host;
  applyGameSettings(host, settings);
  return 0;
}
