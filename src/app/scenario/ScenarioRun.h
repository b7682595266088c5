#pragma once

#include "app/driver/SceneDriver.h"
#include "app/scenario/ScenarioLine.h"
#include "platform/core/Result.h"
#include "platform/reflect/Json.h"
#include "platform/host/Host.h"

#include <filesystem>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace esc {

class LoopbackServer;

struct ScenarioTotals {
  int passed = 0;
  int failed = 0;
  std::string error;  // set when a file could not be read, parsed or loaded: the run stops
};

// The state of one scenario file while its lines run: the host and engine it drives and what the
// commands leave for later lines.
class ScenarioRun {
public:
  // Failed expectations and returned values go to `out`, warnings to `errors`.
  ScenarioRun(std::ostream& out, std::ostream& errors, std::filesystem::path file, std::unique_ptr<Host> host,
              ScenarioTotals& totals);
  ~ScenarioRun();

  std::ostream& out() const { return out_; }
  std::ostream& errors() const { return errors_; }
  const std::filesystem::path& file() const { return file_; }
  Host& host() const { return *host_; }
  Engine& engine() const { return host_->engine(); }
  const SceneDriver& driver() const { return driver_; }

  // Runs frames of `frameTime`; a tapped key is released after the first.
  void runFrames(int count);
  // Counts an expectation; a failed one is reported with its line.
  void expectation(const ScenarioLine& line, bool passed, const std::string& expected, const std::string& found);
  // The line with every placeholder replaced by what it stands for; an error when the result
  // no longer reads as one line.
  Result<ScenarioLine> withPlaceholders(const ScenarioLine& line) const;

  double frameTime = 1.0 / 60;
  std::optional<Json> lastResult;  // what the last `call` returned
  std::vector<int> keysToRelease;
  std::unique_ptr<LoopbackServer> http;
  std::map<std::string, std::string> placeholders;  // such as "${HTTP}" once a loopback server serves

private:
  std::ostream& out_;
  std::ostream& errors_;
  std::filesystem::path file_;
  ScenarioTotals& totals_;
  std::unique_ptr<Host> host_;  // declared after `http`: the host stops before the server it may download from
  SceneDriver driver_;
};

}  // namespace esc
