#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace esc {

class Engine;

// What the headless demos share: frames of 1/60 s, a timeline whose entries carry both clocks,
// indented details under each entry, the game's new log lines as details, and the demo's own
// failures on the error stream.
class DemoNarration {
protected:
  static constexpr double frameTime = 1.0 / 60;
  static constexpr std::size_t kStampWidth = 34;  // "[real    0.00 s | game    0.00 s] "

  DemoNarration(std::ostream& out, std::ostream& errors, Engine& engine)
      : out_(out), errors_(errors), engine_(engine) {}

  void frames(int count);
  void seconds(double s);
  // Each step is stamped with both clocks: real time runs on while the game is paused (time
  // scale 0), game time does not.
  void say(const std::string& text);
  void detail(const std::string& text);
  void fail(const std::string& text);
  // New lines of the game's own log since the last call, marked as the game's.
  void showLog();
  // Loads the scene as the game starts it, then runs its first frame; false, said, if it fails.
  bool openScene(std::string_view name);

  std::ostream& out_;
  std::ostream& errors_;
  Engine& engine_;

private:
  std::uint64_t logShown_ = 0;  // lines of the log's life shown so far
};

}  // namespace esc
