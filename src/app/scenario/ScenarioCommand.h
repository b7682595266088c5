#pragma once

#include <span>
#include <string_view>

namespace esc {

class ScenarioStep;

// One word of the scenario language and what it does. Expectations are named by the word
// after `expect`.
struct ScenarioCommand {
  std::string_view name;
  void (*run)(ScenarioStep& step);
};

// The commands and expectations of one family, each family in a file of its own, so that a
// new command touches only its family's file.
struct ScenarioFamily {
  std::span<const ScenarioCommand> commands;
  std::span<const ScenarioCommand> expectations;
};

ScenarioFamily coreFamily();         // setup, time and acting
ScenarioFamily expectationFamily();  // what a scene shows, stores and logs
ScenarioFamily physicsFamily();
ScenarioFamily serviceFamily();      // ads, game services, remote configuration, web and files

// Every family, in the order their names are looked up.
std::span<const ScenarioFamily> scenarioFamilies();

}  // namespace esc
