#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace esc {

enum class LogLevel { Info, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

// The debug log. The latest lines are kept so that tests and scenarios can read them back,
// and every line is counted; a game that logs every frame cannot grow it without end. The
// game also echoes each line to a stream.
class Log {
public:
  // Enough for every scenario and test between two clears, a few hundred kilobytes at most.
  static constexpr std::size_t defaultHistory = 4096;

  explicit Log(std::size_t history = defaultHistory);

  void info(std::string text);
  void error(std::string text);
  void write(LogLevel level, std::string text);

  // The kept lines written since the last clear, oldest first: at most `history` of them.
  const std::deque<LogLine>& lines() const { return lines_; }
  // Lines written since the last clear that are no longer kept.
  std::uint64_t dropped() const { return sinceClear_ - lines_.size(); }
  // Every line ever written, clears included: line n of the log's life is lines()[n - firstKept()].
  std::uint64_t written() const { return written_; }
  std::uint64_t firstKept() const { return written_ - lines_.size(); }
  void clear();

  // Lines are echoed to `out` as they are written; nullptr echoes nothing.
  void echoTo(std::ostream* out) { echo_ = out; }
  // `listener` hears every line as it is written, after the echo; an empty one hears nothing.
  void listen(std::function<void(const LogLine&)> listener) { listener_ = std::move(listener); }

private:
  std::size_t history_;
  std::deque<LogLine> lines_;
  std::uint64_t sinceClear_ = 0;
  std::uint64_t written_ = 0;
  std::ostream* echo_ = nullptr;
  std::function<void(const LogLine&)> listener_;
};

}  // namespace esc
