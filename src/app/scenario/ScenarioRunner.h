#pragma once

#include "app/scenario/ScenarioRun.h"

#include <filesystem>
#include <iosfwd>
#include <optional>

namespace esc {

// Runs scenario files headless: each from a fresh state of the whole process, line by line,
// printing every failed expectation to `out`.
class ScenarioRunner {
public:
  ScenarioRunner(std::ostream& out, std::optional<std::filesystem::path> dataFolder);

  // Adds this file's counts to `totals`; sets totals.error and returns false when it had to stop.
  bool run(const std::filesystem::path& file, ScenarioTotals& totals);

private:
  std::ostream& out_;
  std::optional<std::filesystem::path> dataFolder_;
};

}  // namespace esc
