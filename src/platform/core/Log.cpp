#include "platform/core/Log.h"

#include <ostream>

namespace esc {

void Log::info(std::string text) { write(LogLevel::Info, std::move(text)); }

void Log::error(std::string text) { write(LogLevel::Error, std::move(text)); }

void Log::write(LogLevel level, std::string text) {
  if (echo_) *echo_ << (level == LogLevel::Error ? "[error] " : "[info] ") << text << '\n';
  lines_.push_back({level, std::move(text)});
}

}  // namespace esc
