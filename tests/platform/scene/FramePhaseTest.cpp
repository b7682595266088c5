/*
 * Checks the frame's phases from two sides. A component and one handler per phase write into the
 * same vector, so the comparison shows where component hooks fall among the phases. The numbered
 * list in the frame section of docs/formats.md is then compared with framePhaseNames, which makes
 * a phase added or moved in code fail until the text follows.
 */
#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FramePhase.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace esc {
namespace {

std::vector<std::string>* journal = nullptr;

class PhaseWitness : public Component {
public:
  static constexpr std::string_view typeName = "PhaseWitnessTest";
  void update() override { journal->push_back("update"); }
  void lateUpdate() override { journal->push_back("lateUpdate"); }
  void onDestroy() override { journal->push_back("onDestroy"); }
};

TEST(FramePhase, HandlersRunAtTheirPhaseInTheFramesOrder) {
  std::vector<std::string> heard;
  journal = &heard;
  Engine engine;
  engine.createObject("Witness").addComponent<PhaseWitness>();
  engine.runFrame(1.0 / 60);  // it starts, and updates from now on
  for (std::size_t i = 0; i < framePhaseCount; ++i) {
    const auto phase = static_cast<FramePhase>(i);
    // Captures phase by value because the loop's copy is gone when the handler runs.
    engine.addPhaseHandler(phase, [&heard, phase] { heard.emplace_back(phaseName(phase)); });
  }
  engine.destroy(*engine.find("Witness"));
  // Clearing after destroy loses nothing: the removal itself waits for the Destroy phase of the
  // next frame.
  heard.clear();
  engine.runFrame(0.04);  // two fixed steps

  const std::vector<std::string> expected = {
      "Clock",  "Services",   "Start",      "FixedStep",  "FixedStep", "update", "Update",   "Timed",
      "lateUpdate", "LateUpdate", "Layout", "EndOfFrame", "onDestroy", "Destroy", "Present", "SceneLoad",
  };
  EXPECT_EQ(heard, expected);
  journal = nullptr;
}

// The users' description of the frame names the phases in the order the code runs them.
TEST(FramePhase, TheDocsDescribeThePhasesInTheirOrder) {
  std::ifstream in(std::string(ESCAPADE_TEST_DATA) + "/../docs/formats.md");
  ASSERT_TRUE(in);
  std::stringstream text;
  text << in.rdbuf();
  const std::string docs = text.str();
  const auto begin = docs.find("## The frame");
  const auto end = docs.find("\n## ", begin + 1);
  ASSERT_NE(begin, std::string::npos);
  // Without a following heading end is npos, and substr cuts the huge count to the rest of the
  // text.
  const std::string section = docs.substr(begin, end - begin);

  std::vector<std::string> listed;
  // Group 1 holds the bare phase name, without its number, backticks or colon.
  const std::regex item(R"(\n\d+\. `(\w+)`:)");
  for (auto it = std::sregex_iterator(section.begin(), section.end(), item); it != std::sregex_iterator(); ++it) {
    listed.push_back((*it)[1]);
  }
  const std::vector<std::string> phases(framePhaseNames.begin(), framePhaseNames.end());
  EXPECT_EQ(listed, phases);
}

}  // namespace
}  // namespace esc
