#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace esc {

class Engine;

// What the headless demos share: frames of 1/60 s, a timeline stamped with the real time since
// start, indented details under each entry, and the log's new lines as details.
class DemoNarration {
protected:
  static constexpr double frameTime = 1.0 / 60;

  DemoNarration(std::ostream& out, Engine& engine) : out_(out), engine_(engine) {}

  void frames(int count);
  void seconds(double s);
  void say(const std::string& text);
  void detail(const std::string& text);
  // New log lines since the last call, as a player's console would show them.
  void showLog();
  // Loads the scene as the game starts it, then runs its first frame; false, said, if it fails.
  bool openScene(std::string_view name);

  std::ostream& out_;
  Engine& engine_;

private:
  std::uint64_t logShown_ = 0;  // lines of the log's life shown so far
};

}  // namespace esc
