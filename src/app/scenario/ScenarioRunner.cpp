/*
 * Runs a scenario file from text to verdict. ScenarioRunner::run reads and parses the file, builds
 * a new host, and passes each line to execute, which fills in placeholders and dispatches on the
 * first word through the tables in CommandIndex. A failed check is counted and the run goes on,
 * while a ScenarioStep::Stop ends the file and becomes totals.error. The host must be gone before
 * the statics are reset at the end, which the inner block in run ensures.
 */
#include "app/scenario/ScenarioRunner.h"

#include "app/GameSetup.h"
#include "app/ServiceScreens.h"
#include "app/scenario/ScenarioCommand.h"
#include "app/scenario/ScenarioStep.h"
#include "platform/core/Format.h"
#include "platform/core/Statics.h"
#include "platform/core/Suggest.h"
#include "platform/core/TextFile.h"
#include "platform/json/JsonPrint.h"
#include "platform/graphics/Presenter.h"

#include <cassert>
#include <iostream>
#include <map>

namespace esc {

namespace {

using Handler = void (*)(ScenarioStep&);

// Every family's words in one place, looked up by name.
struct CommandIndex {
  // The keys are views, not copies, so the names that the families supply must live as long as
  // this index.
  std::map<std::string_view, Handler, std::less<>> commands;
  std::map<std::string_view, Handler, std::less<>> expectations;

  CommandIndex() {
    for (const ScenarioFamily& family : scenarioFamilies()) {
      for (const ScenarioCommand& command : family.commands) {
        // emplace keeps the first entry on a duplicate. The assert reports that in debug builds;
        // with NDEBUG the later command is silently ignored.
        [[maybe_unused]] const bool added = commands.emplace(command.name, command.run).second;
        assert(added && "two families define the same command");
      }
      for (const ScenarioCommand& command : family.expectations) {
        [[maybe_unused]] const bool added = expectations.emplace(command.name, command.run).second;
        assert(added && "two families define the same expectation");
      }
    }
  }

  static std::vector<std::string_view> names(const std::map<std::string_view, Handler, std::less<>>& words) {
    std::vector<std::string_view> all;
    for (const auto& entry : words) all.push_back(entry.first);
    return all;
  }

  static const CommandIndex& get() {
    // Built on the first lookup and then shared by every later line and file.
    static const CommandIndex index;
    return index;
  }
};

void expect(ScenarioStep& step) {
  const std::string& what = step.word(1);
  const auto& expectations = CommandIndex::get().expectations;
  auto it = expectations.find(what);
  if (it == expectations.end()) {
    step.stop("unknown expectation " + quotedForMessage(what) + didYouMean(what, CommandIndex::names(expectations)));
  }
  try {
    // A Missing thrown by an expectation counts as a failed check and the file continues; in
    // dispatch the same exception from a command stops the run.
    it->second(step);
  } catch (const ScenarioStep::Missing& missing) {
    // Every expectation that can miss names its PATH third: what it expects follows.
    std::string expected;
    // Joins the raw tokens from index 3 with single blanks: for a line with the tokens expect,
    // NAME, PATH, 1 and 2, the report expects "1 2".
    for (std::size_t i = 3; i < step.line.tokens.size(); ++i) expected += (i > 3 ? " " : "") + step.line.tokens[i].raw;
    step.expect(false, expected, missing.message);
  }
}

void dispatch(ScenarioStep& step) {
  const std::string& name = step.word(0);
  if (name == "expect") {
    expect(step);
    return;
  }
  const auto& commands = CommandIndex::get().commands;
  auto it = commands.find(name);
  if (it == commands.end()) {
    std::vector<std::string_view> known = CommandIndex::names(commands);
    // expect is handled before the table lookup and so is not in the table; it is added here so
    // that a misspelling of it can be suggested.
    known.push_back("expect");
    step.stop("unknown command " + quotedForMessage(name) + didYouMean(name, known));
  }
  try {
    it->second(step);
  } catch (const ScenarioStep::Missing& missing) {
    step.stop(missing.message);
  }
}

void execute(ScenarioRun& run, const ScenarioLine& written) {
  Result<ScenarioLine> replaced = run.withPlaceholders(written);
  // There is no replaced line to report in this case, so the step is made from the line as
  // written.
  if (!replaced) ScenarioStep(run, written).stop(replaced.error());
  ScenarioStep step(run, *replaced);
  try {
    dispatch(step);
  } catch (const std::exception& failure) {
    // Nothing thrown below may end the process: it stops the run at this line, as a bad line would.
    step.stop(std::string("the command could not be carried out: ") + failure.what());
  }
}

}  // namespace

std::span<const ScenarioFamily> scenarioFamilies() {
  // Static because the returned span only points at the array, which must outlive the call.
  static const ScenarioFamily families[] = {coreFamily(), expectationFamily(), physicsFamily(), serviceFamily()};
  return families;
}

ScenarioRunner::ScenarioRunner(std::ostream& out, std::optional<std::filesystem::path> dataFolder,
                               ScenarioDisplay display)
    : out_(out), dataFolder_(std::move(dataFolder)), display_(display), errors_(&std::cerr) {}

bool ScenarioRunner::run(const std::filesystem::path& file, ScenarioTotals& totals) {
  // The size limit applies while reading, so an oversized file fails here and is never parsed.
  const Result<std::string> text = readTextFile(file, kMaxScenarioBytes);
  if (!text) {
    totals.error = file.string() + ": cannot read the scenario file: " + text.error();
    return false;
  }
  int failedLine = 0;
  Result<std::vector<ScenarioLine>> parsed = parseScenario(*text, &failedLine);
  if (!parsed) {
    totals.error = file.string() + ":" + std::to_string(failedLine) + ": " + parsed.error();
    return false;
  }
  const std::vector<ScenarioLine>& lines = *parsed;

  // A fresh process state for every file.
  Statics::resetAll();
  HostSettings settings;
  if (dataFolder_) settings.dataFolder = *dataFolder_;
  std::unique_ptr<Host> host = makeGameHost(settings);
  // The reference stays valid when host is moved into ScenarioRun below: the move hands over the
  // pointer, and the Host object stays where it is. The log listener depends on this.
  Engine& engine = host->engine();
  if (verbose_) {
    engine.log().listen([this, &engine](const LogLine& line) {
      out_ << "  log, frame " << engine.time().frameCount() << ", game time "
           << formatFloat(static_cast<float>(engine.time().time())) << " s: "
           << (line.level == LogLevel::Error ? "[error] " : "[info] ") << line.text << "\n";
    });
  }
  host->engine().screen() = display_.screen;
  if (display_.presenter) {
    // The lambda shares ownership of the screens, so they live as long as the presentation
    // callback that draws them.
    auto screens = std::make_shared<ServiceScreens>(*host);
    addPresentation(host->engine(), *display_.presenter, [screens](RenderSnapshot& frame) { screens->addTo(frame); });
  }
  bool completed = true;
  // totals runs on across files, so this file's checks are the difference: 12 before and 12 after
  // means it checked nothing.
  const int checkedBefore = totals.passed + totals.failed;
  {
    // The block ends the ScenarioRun, and with it the host and any loopback server, before the
    // statics are reset below.
    ScenarioRun run(out_, *errors_, file, std::move(host), totals);
    try {
      for (const ScenarioLine& line : lines) execute(run, line);
    } catch (const ScenarioStep::Stop& stopped) {
      // The remaining lines are skipped, but the checks counted so far stay in totals.
      totals.error = stopped.message;
      completed = false;
    }
  }
  Statics::resetAll();
  if (completed && !display_.presenter && totals.passed + totals.failed == checkedBefore) {
    totals.error = file.string() + ": the file checks nothing: a scenario needs at least one expect line";
    completed = false;
  }
  return completed;
}

}  // namespace esc
