/*
 * Advances the engine in fixed frames and writes a two-clock timeline to one stream and failures
 * to another. Log lines go out through detail, with logShown_ remembering how far earlier calls
 * got.
 */
#include "app/DemoNarration.h"

#include "platform/scene/Engine.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

namespace esc {

void DemoNarration::frames(int count) {
  for (int i = 0; i < count; ++i) engine_.runFrame(frameTime);
}

// The added 0.5 makes the cast round to the nearest frame: 0.13 s is 7.8 frames, so 8 run.
void DemoNarration::seconds(double s) { frames(static_cast<int>(s / frameTime + 0.5)); }

void DemoNarration::say(const std::string& text) {
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "[real %7.2f s | game %7.2f s] ", engine_.time().realtimeSinceStartup(),
                engine_.time().time());
  out_ << stamp << text << "\n";
}

void DemoNarration::detail(const std::string& text) { out_ << std::string(kStampWidth, ' ') << text << "\n"; }

void DemoNarration::fail(const std::string& text) { errors_ << "demo: " << text << "\n"; }

void DemoNarration::showLog() {
  const Log& log = engine_.log();
  // Jumps over lines the log no longer keeps: with 10 shown and firstKept at 25, reading resumes
  // at index 0. Without it the unsigned index would wrap.
  for (logShown_ = std::max(logShown_, log.firstKept()); logShown_ < log.written(); ++logShown_) {
    const LogLine& line = log.lines()[logShown_ - log.firstKept()];
    detail(std::string(line.level == LogLevel::Error ? "game log, error: " : "game log: ") + line.text);
  }
}

bool DemoNarration::openScene(std::string_view name) {
  if (!engine_.loadScene(name)) return false;
  if (Status loaded = engine_.applyPendingLoad(); !loaded) {
    fail(loaded.error());
    return false;
  }
  frames(1);
  return true;
}

}  // namespace esc
