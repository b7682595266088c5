#include "app/scenario/ScenarioCommand.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace esc {
namespace {

// Each family adds its words on its own, so two of them could claim the same one unnoticed.
TEST(ScenarioCommandTest, EveryWordBelongsToOneFamilyOnly) {
  std::set<std::string_view> commands;
  std::set<std::string_view> expectations;
  for (const ScenarioFamily& family : scenarioFamilies()) {
    for (const ScenarioCommand& command : family.commands) {
      EXPECT_TRUE(commands.insert(command.name).second) << "command " << command.name;
      EXPECT_NE(command.name, "expect");
    }
    for (const ScenarioCommand& command : family.expectations) {
      EXPECT_TRUE(expectations.insert(command.name).second) << "expectation " << command.name;
    }
  }
  EXPECT_TRUE(commands.contains("call"));
  EXPECT_TRUE(expectations.contains("field"));
}

}  // namespace
}  // namespace esc
