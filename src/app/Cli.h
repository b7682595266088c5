#pragma once

#include "app/scenario/ScenarioRunner.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace esc {

// A command that only the shipped executable links in (the window, the headless picture), so
// that the tests' and the headless paths' libraries never pull in a display or GL. It gets the
// arguments after its name and the --data folder.
using CliCommand = std::function<int(const std::vector<std::string>& args, const std::optional<std::string>& data)>;
using CliCommands = std::map<std::string, CliCommand, std::less<>>;

// The escapade command line: run, demo, --help and the commands given. `fallback` names the
// command run without arguments ("" prints the usage). Returns the process exit code.
// `escapade run`: prints the failed expectations and the closing line; returns the exit code.
// A folder among `files` stands for every scenario file under it.
int runScenarioFiles(const std::vector<std::string>& files, const std::optional<std::string>& data,
                     ScenarioDisplay display = {}, bool verbose = false);

int runCli(int argc, char** argv, const CliCommands& extra = {}, const std::string& fallback = {});

}  // namespace esc
