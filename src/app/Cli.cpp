#include "app/Cli.h"

#include "app/Demo.h"
#include "app/ShowcaseDemo.h"
#include "app/scenario/ScenarioRunner.h"

#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace esc {

namespace {

constexpr std::string_view usage =
    "usage:\n"
    "  escapade play                                    the game in a window (also with no command)\n"
    "  escapade demo                                    play the typical road through one level headless\n"
    "  escapade demo --showcase                         walk through the HUD showcase headless\n"
    "  escapade run FILE.scenario [FILE.scenario ...]   run playtest scenarios headless\n"
    "  escapade shot FILE.scenario OUT.png [--size WxH] run a scenario and draw its last frame as a PNG\n"
    "  escapade --help                                  this text\n"
    "\n"
    "options:\n"
    "  --data DIR   the persistent data folder (save store, preferences, caches);\n"
    "               demo uses a fresh temporary folder otherwise, so two runs print the same;\n"
    "               run uses a fresh temporary folder per scenario file otherwise\n"
    "\n"
    "run prints every failed expectation and ends with the line \"N passed, N failed\".\n"
    "exit status: 0 all passed, 1 an expectation failed, 2 a scenario or scene file could\n"
    "not be read, parsed or loaded (the run stops there).\n";

}  // namespace

int runScenarioFiles(const std::vector<std::string>& files, const std::optional<std::string>& data,
                     ScenarioDisplay display) {
  if (files.empty()) {
    std::cerr << "escapade run: name at least one scenario file\n" << usage;
    return 2;
  }
  ScenarioRunner runner(std::cout, data ? std::optional<std::filesystem::path>(*data) : std::nullopt, display);
  ScenarioTotals totals;
  for (const std::string& file : files) {
    if (!runner.run(file, totals)) break;
  }
  if (!totals.error.empty()) std::cout << totals.error << "\n";
  std::cout << totals.passed << " passed, " << totals.failed << " failed" << std::endl;
  if (!totals.error.empty()) return 2;
  return totals.failed > 0 ? 1 : 0;
}

int runCli(int argc, char** argv, const CliCommands& extra, const std::string& fallback) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::optional<std::string> data;
  std::vector<std::string> rest;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--help" || args[i] == "-h") {
      std::cout << usage;
      return 0;
    }
    if (args[i] == "--data") {
      if (i + 1 >= args.size()) {
        std::cerr << "escapade: --data needs a folder\n";
        return 2;
      }
      data = args[++i];
      continue;
    }
    rest.push_back(args[i]);
  }
  if (rest.empty() && !fallback.empty()) rest.push_back(fallback);
  if (rest.empty()) {
    std::cout << usage;
    return 2;
  }
  const std::string command = rest.front();
  rest.erase(rest.begin());
  if (command == "run") return runScenarioFiles(rest, data);
  if (auto found = extra.find(command); found != extra.end()) return found->second(rest, data);
  if (command == "demo") {
    const bool showcase = rest.size() == 1 && rest.front() == "--showcase";
    if (!rest.empty() && !showcase) {
      std::cerr << "escapade demo takes no arguments but --showcase\n";
      return 2;
    }
    const auto folder = data ? std::optional<std::filesystem::path>(*data) : std::nullopt;
    return showcase ? runShowcaseDemo(std::cout, folder) : runDemo(std::cout, folder);
  }
  std::cerr << "escapade: unknown command \"" << command << "\"\n" << usage;
  return 2;
}

}  // namespace esc
