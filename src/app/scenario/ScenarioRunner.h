#pragma once

#include "app/scenario/ScenarioRun.h"
#include "platform/core/Screen.h"

#include <filesystem>
#include <iosfwd>
#include <optional>

namespace esc {

class Presenter;

// What a scenario is shown on: nothing headless; a shot's presenter keeps the last frame.
struct ScenarioDisplay {
  Presenter* presenter = nullptr;
  Screen screen;  // the screen's size when each file starts
};

// Runs scenario files headless: each from a fresh state of the whole process, line by line,
// printing every failed expectation to `out`.
class ScenarioRunner {
public:
  ScenarioRunner(std::ostream& out, std::optional<std::filesystem::path> dataFolder, ScenarioDisplay display = {});

  // Adds this file's counts to `totals`; sets totals.error and returns false when it had to stop.
  // A file that checked nothing stops the run too, unless it is shown (a picture is its check).
  bool run(const std::filesystem::path& file, ScenarioTotals& totals);

  // Prints the game's log as it is written, each line with its frame and game time.
  void setVerbose(bool verbose) { verbose_ = verbose; }
  // Where warnings go; standard error unless set.
  void setErrors(std::ostream& errors) { errors_ = &errors; }

private:
  std::ostream& out_;
  std::optional<std::filesystem::path> dataFolder_;
  ScenarioDisplay display_;
  bool verbose_ = false;
  std::ostream* errors_;
};

}  // namespace esc
