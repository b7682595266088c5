// A scenario file's text: split into lines and tokens, and every token read as a value.
#include "app/scenario/ScenarioLine.h"
#include "platform/json/SafeJson.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace esc;
  std::vector<ScenarioLine> lines;
  if (!parseScenario(std::string(reinterpret_cast<const char*>(data), size), lines).empty()) return 0;
  for (const ScenarioLine& line : lines) {
    if (line.tokens.empty()) __builtin_trap();  // blank lines are dropped
    for (const Token& token : line.tokens) parseJsonSafely(token.raw);
  }
  return 0;
}
