/*
 * Keeps a bounded history of lines, passing each one to an echo stream and a listener where these
 * are set.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <ostream>

namespace esc {

// At least one line is kept, so write never pops from an empty history.
Log::Log(std::size_t history) : history_(std::max<std::size_t>(history, 1)) {}

void Log::info(std::string text) { write(LogLevel::Info, std::move(text)); }

void Log::error(std::string text) { write(LogLevel::Error, std::move(text)); }

void Log::write(LogLevel level, std::string text) {
  if (echo_) *echo_ << (level == LogLevel::Error ? "[error] " : "[info] ") << text << '\n';
  if (lines_.size() == history_) lines_.pop_front();
  lines_.push_back({level, std::move(text)});
  if (listener_) listener_(lines_.back());
  ++sinceClear_;
  ++written_;
}

void Log::clear() {
  lines_.clear();
  sinceClear_ = 0;
}

}  // namespace esc
