#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace esc {

enum class LogLevel { Info, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

// The debug log. Every line is kept so that tests and scenarios can read it back;
// the game also echoes each line to a stream.
class Log {
public:
  void info(std::string text);
  void error(std::string text);
  void write(LogLevel level, std::string text);

  const std::vector<LogLine>& lines() const { return lines_; }
  void clear() { lines_.clear(); }

  // Lines are echoed to `out` as they are written; nullptr echoes nothing.
  void echoTo(std::ostream* out) { echo_ = out; }

private:
  std::vector<LogLine> lines_;
  std::ostream* echo_ = nullptr;
};

}  // namespace esc
