#pragma once

#include "platform/core/Result.h"
#include "platform/json/SafeJson.h"

#include <string>
#include <vector>

namespace esc {

// A scenario file is at most 1 MiB; a VALUE on a line at most 64 levels deep.
inline constexpr std::size_t kMaxScenarioBytes = 1u << 20;
inline constexpr JsonLimits kScenarioValueLimits{kMaxScenarioBytes, 64};

// One token of a scenario line. `raw` is the text as written (a quoted string keeps its
// quotes, so it parses as a JSON value); `text` is the word, or the string without quotes
// and escapes.
struct Token {
  std::string raw;
  std::string text;
  bool quoted = false;
};

struct ScenarioLine {
  int number = 0;
  std::string source;  // the line as written, for reports
  std::vector<Token> tokens;
};

// Splits a scenario file into its command lines. Blanks separate tokens; `#` outside a string
// or value starts a comment; strings are in double quotes with \" and \\ escapes; a token that
// opens a bracket or brace runs to its matching close, blanks included. On an error
// `failedLine` (when given) gets the line where the unclosed string or value starts.
Result<std::vector<ScenarioLine>> parseScenario(const std::string& text, int* failedLine = nullptr);

}  // namespace esc
