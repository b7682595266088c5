/*
 * Turns the command line into one command and its exit status. runCli takes the shared options out
 * of the arguments, checks the game's files and data folder for the commands that play, and hands
 * the rest to the command. For run, runScenarioFiles expands the named folders and passes the
 * files one by one to a single ScenarioRunner, adding up one ScenarioTotals that decides the
 * status. Results go to std::cout and error messages to std::cerr.
 */
#include "app/Cli.h"

#include "app/CatalogueCommands.h"
#include "app/Demo.h"
#include "app/GameFiles.h"
#include "app/ShowcaseDemo.h"
#include "app/scenario/ScenarioRunner.h"

#include "platform/core/Suggest.h"
#include "platform/json/JsonPrint.h"

#include <algorithm>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace esc {

namespace {

// Printed to std::cout when asked for or when there is no command to run, and to std::cerr after
// an error.
constexpr std::string_view usage =
    "usage:\n"
    "  escapade play                                    the game in a window (also with no command)\n"
    "  escapade demo                                    play the typical road through one level headless\n"
    "  escapade demo --showcase                         walk through the HUD showcase headless\n"
    "  escapade run [--verbose] FILE.scenario|FOLDER ...\n"
    "                                                   run playtest scenarios headless; a folder\n"
    "                                                   runs every .scenario file under it\n"
    "  escapade shot FILE.scenario OUT.png [--size WxH] run a scenario and draw its last frame as a PNG\n"
    "  escapade components [--json | --markdown]        every component type with its fields and operations\n"
    "  escapade schema                                  the JSON Schema of scene files\n"
    "  escapade --version                               the version, one line\n"
    "  escapade --help                                  this text\n"
    "\n"
    "options:\n"
    "  --data DIR   the persistent data folder (save store, preferences, caches);\n"
    "               demo uses a fresh temporary folder otherwise, so two runs print the same;\n"
    "               run uses a fresh temporary folder per scenario file otherwise\n"
    "\n"
    "  --verbose    run prints the game's log as it is written, with frame and game time\n"
    "\n"
    "environment:\n"
    "  ESCAPADE_HOME  the folder of the game's files (scenes/, settings/, assets/); by default\n"
    "                 the install's share/escapade beside the executable's folder\n"
    "\n"
    "run prints every failed expectation, a line per file when several run, and ends with\n"
    "the line \"N passed, N failed\"; errors go to standard error. A file that checks\n"
    "nothing is an error.\n"
    "exit status: 0 all passed, 1 an expectation failed, 2 a scenario or scene file could\n"
    "not be read, parsed or loaded (the run stops there).\n";

}  // namespace

namespace {

// The files a run names: a folder stands for every scenario file under it, in name order, so
// that a folder runs the same way on every machine.
Result<std::vector<std::filesystem::path>> scenarioFiles(const std::vector<std::string>& named) {
  // Files keep the order of the command line and repeats are kept: a file named both alone and
  // through its folder is listed twice.
  std::vector<std::filesystem::path> files;
  for (const std::string& name : named) {
    std::error_code failure;
    // A path that does not exist is not a directory either, so it is passed on as a file and left
    // to the runner.
    if (!std::filesystem::is_directory(name, failure)) {
      files.emplace_back(name);
      continue;
    }
    std::vector<std::filesystem::path> found;
    // With the error code, neither opening the folder nor stepping through it throws; the first
    // failure ends the loop and is reported below.
    for (std::filesystem::recursive_directory_iterator it(name, failure), end; !failure && it != end; it.increment(failure)) {
      // The extension must match exactly, case included. A folder called x.scenario is not taken
      // as a file, but it is still searched.
      if (it->is_regular_file(failure) && it->path().extension() == ".scenario") found.push_back(it->path());
    }
    if (failure) return Error{name + ": cannot read the folder: " + failure.message()};
    // Without this an empty folder would end in "0 passed, 0 failed" and status 0, as if
    // everything had passed.
    if (found.empty()) return Error{name + ": the folder holds no .scenario file"};
    // Directory iteration has no set order. Only this folder's files are sorted, so naming folders
    // b and then a still runs those of b first.
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
  }
  return files;
}

}  // namespace

int runScenarioFiles(const std::vector<std::string>& named, const std::optional<std::string>& data,
                     ScenarioDisplay display, bool verbose) {
  if (named.empty()) {
    std::cerr << "escapade run: name at least one scenario file or folder\n" << usage;
    return 2;
  }
  const Result<std::vector<std::filesystem::path>> files = scenarioFiles(named);
  if (!files) {
    std::cerr << files.error() << "\n";
    // Scripts that look for the closing count find it even when a folder could not be read and
    // nothing ran.
    std::cout << "0 passed, 0 failed" << std::endl;
    return 2;
  }
  ScenarioRunner runner(std::cout, data ? std::optional<std::filesystem::path>(*data) : std::nullopt, display);
  runner.setVerbose(verbose);
  ScenarioTotals totals;
  for (const std::filesystem::path& file : *files) {
    // The totals run on across files, so a file's own count is a difference: 5 passed before and 8
    // after means 3 for this file.
    const ScenarioTotals before = totals;
    const bool completed = runner.run(file, totals);
    if (files->size() > 1) {
      std::cout << file.string() << ": " << totals.passed - before.passed << " passed, " << totals.failed - before.failed
                << " failed" << (completed ? "" : ", stopped") << "\n";
    }
    // A file that does not complete stops the whole run, after its own line has said ", stopped";
    // the closing count covers what ran until then.
    if (!completed) break;
  }
  // Flushed before the error is written, so that the two streams come out in order when they share
  // a terminal.
  std::cout.flush();
  if (!totals.error.empty()) std::cerr << totals.error << std::endl;
  std::cout << totals.passed << " passed, " << totals.failed << " failed" << std::endl;
  // An error outweighs failed expectations: 3 failures together with an error return 2, not 1.
  if (!totals.error.empty()) return 2;
  return totals.failed > 0 ? 1 : 0;
}

// The commands in extra come from the caller and receive the remaining arguments and the --data
// folder; fallback names the command to run when none is given. The shared options may stand
// before or after the command.
int runCli(int argc, char** argv, const CliCommands& extra, const std::string& fallback) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::optional<std::string> data;
  bool verbose = false;
  std::vector<std::string> rest;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // Answered as soon as the loop reaches it, so whatever follows is not looked at, not even an
    // unknown command.
    if (args[i] == "--help" || args[i] == "-h") {
      std::cout << usage;
      return 0;
    }
    if (args[i] == "--version") {
      std::cout << "escapade " << ESCAPADE_VERSION << "\n";
      return 0;
    }
    if (args[i] == "--data") {
      if (i + 1 >= args.size()) {
        std::cerr << "escapade: --data needs a folder\n";
        return 2;
      }
      // Takes the next argument whatever it looks like: "--data --help" names a folder called
      // --help. If --data is given twice, the last one counts.
      data = args[++i];
      continue;
    }
    if (args[i] == "--verbose") {
      verbose = true;
      continue;
    }
    // Options not known here are kept for the command to judge, which is how --json reaches
    // runComponents.
    rest.push_back(args[i]);
  }
  // Options alone do not count as a command, so "--data DIR" by itself runs the fallback with that
  // folder.
  if (rest.empty() && !fallback.empty()) rest.push_back(fallback);
  if (rest.empty()) {
    std::cout << usage;
    return 2;
  }
  const std::string command = rest.front();
  rest.erase(rest.begin());
  // The commands that play read the game's own files and write the data folder: both are
  // checked before anything runs.
  if (command == "run" || command == "demo" || extra.contains(command)) {
    // Only success matters here; the result is dropped. components and schema skip this check, so
    // they also work where the game's files cannot be found.
    if (Result<GameFiles> files = findGameFiles(); !files) {
      std::cerr << files.error() << "\n";
      return 2;
    }
    if (Status usable = data ? checkDataFolder(*data) : Status(); !usable) {
      std::cerr << usable.error() << "\n";
      return 1;
    }
  }
  if (command == "run") return runScenarioFiles(rest, data, {}, verbose);
  // run has already returned, so --verbose with any other command is refused rather than ignored.
  if (verbose) {
    std::cerr << "escapade: --verbose is an option of escapade run\n";
    return 2;
  }
  if (command == "components") return runComponents(rest, std::cout);
  if (command == "schema") return runSchema(rest, std::cout);
  // run, components and schema are matched before this, so an entry in extra cannot replace them;
  // an entry called demo would replace the built-in one below.
  if (auto found = extra.find(command); found != extra.end()) return found->second(rest, data);
  if (command == "demo") {
    const bool showcase = rest.size() == 1 && rest.front() == "--showcase";
    if (!rest.empty() && !showcase) {
      std::cerr << "escapade demo takes no arguments but --showcase\n";
      return 2;
    }
    const auto folder = data ? std::optional<std::filesystem::path>(*data) : std::nullopt;
    return showcase ? runShowcaseDemo(std::cout, std::cerr, folder) : runDemo(std::cout, std::cerr, folder);
  }
  // Options are listed too, because a mistyped one such as --versoin stays in rest and, when it
  // comes first, ends up here as the command.
  std::vector<std::string_view> known = {"run", "demo", "components", "schema", "--help", "--version", "--verbose", "--data"};
  for (const auto& entry : extra) known.push_back(entry.first);
  std::cerr << "escapade: unknown command " << quotedForMessage(command) << didYouMean(command, known) << "\n" << usage;
  return 2;
}

}  // namespace esc
