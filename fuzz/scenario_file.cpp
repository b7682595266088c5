// A scenario file's text: split into lines and tokens, and every token read as a value.
#include "app/scenario/ScenarioLine.h"
#include "platform/json/SafeJson.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace esc;
  const Result<std::vector<ScenarioLine>> lines = parseScenario(std::string(reinterpret_cast<const char*>(data), size));
  if (!lines) return 0;
  for (const ScenarioLine& line : *lines) {
    if (line.tokens.empty()) __builtin_trap();  // blank lines are dropped
    for (const Token& token : line.tokens) (void)parseJsonSafely(token.raw, kScenarioValueLimits);
  }
  return 0;
}
