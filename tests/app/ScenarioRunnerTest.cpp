/*
 * Runs small scenario files through ScenarioRunner and checks the two ways a run can go wrong: a
 * failed expectation is counted and reported while the run goes on, whereas a misused command or
 * unusable input leaves a message in the totals' error. A test that needs a scene writes its JSON
 * into the temporary folder first, then the scenario that names it, and then runs that. Reports
 * gather in the shared `out` stream, where the tests search for the text they need.
 */
#include "app/scenario/ScenarioRunner.h"
#include "platform/core/Log.h"
#include "platform/core/TempFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace esc {
namespace {

class ScenarioRunnerTest : public ::testing::Test {
protected:
  void SetUp() override { folder = makeTemporaryFolder("escapade-runner-test-"); }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // Writing to a name that exists replaces the file, which lets the loops below run case after
  // case under one name. The unnamed stream is destroyed at the end of its statement, so the text
  // is flushed and the file closed before the path is handed to a runner.
  std::filesystem::path write(const std::string& name, const std::string& text) {
    std::ofstream(folder / name) << text;
    return folder / name;
  }

  // Each call gets its own runner and its own totals, so counts from one case cannot leak into the
  // next. `out` is shared, however, and keeps growing within a test.
  ScenarioTotals run(const std::filesystem::path& scenario) {
    ScenarioRunner runner(out, std::nullopt);
    ScenarioTotals totals;
    runner.run(scenario, totals);
    return totals;
  }

  std::filesystem::path folder;
  std::ostringstream out;
};

constexpr const char* labelScene = R"({
  "scene": "Labels",
  "objects": [{ "name": "Canvas", "children": [
    { "name": "Lives", "components": [{ "type": "TextLabel", "fields": { "text": "3" } }] }
  ]}]
})";

TEST_F(ScenarioRunnerTest, AFailedExpectationNamesItsLineWhatWasExpectedAndWhatWasFound) {
  write("labels.json", labelScene);
  const auto scenario = write("lives.scenario",
                              "scene labels.json\n"
                              "load Labels\n"
                              "expect text Canvas/Lives \"3\"\n"
                              "expect text Canvas/Lives \"INFINITE\"\n"
                              "store int LIFES 2\n"
                              "expect store int LIFES 2\n"
                              "expect store none MYCOINS\n");
  const ScenarioTotals totals = run(scenario);
  EXPECT_EQ(totals.error, "");
  EXPECT_EQ(totals.passed, 3);
  EXPECT_EQ(totals.failed, 1);
  const std::string report = out.str();
  EXPECT_NE(report.find("lives.scenario:4: expect text Canvas/Lives \"INFINITE\""), std::string::npos) << report;
  EXPECT_NE(report.find("expected: \"INFINITE\""), std::string::npos) << report;
  EXPECT_NE(report.find("found:    \"3\""), std::string::npos) << report;
}

TEST_F(ScenarioRunnerTest, ASceneFileWithAnUnknownFieldStopsTheRunNamingFileObjectAndField) {
  write("bad.json", R"({ "scene": "Bad", "objects": [{ "name": "Canvas", "children": [
    { "name": "Lives", "components": [{ "type": "TextLabel", "fields": { "txet": "3" } }] } ] }] })");
  const auto scenario = write("bad.scenario", "scene bad.json\nexpect scene Bad\n");
  const ScenarioTotals totals = run(scenario);
  EXPECT_NE(totals.error.find("bad.json"), std::string::npos) << totals.error;
  EXPECT_NE(totals.error.find("\"Canvas/Lives\""), std::string::npos) << totals.error;
  EXPECT_NE(totals.error.find("\"txet\""), std::string::npos) << totals.error;
  // The scenario's second line holds an expectation; a sum of zero shows that it was not evaluated
  // after the scene file was refused.
  EXPECT_EQ(totals.passed + totals.failed, 0);
}

// The log keeps only its latest lines: what it no longer holds cannot be counted, so such an
// expectation stops the run instead of guessing; a line still kept is found all the same.
TEST_F(ScenarioRunnerTest, ExpectationsOnLinesTheLogNoLongerKeepsStopTheRun) {
  write("health.json", R"({ "scene": "Health", "objects": [
    { "name": "Player", "components": [{ "type": "PlayerController" },
      { "type": "MyPlayerHealthController", "fields": { "playerController": "@Player" } }] }] })");
  std::string check = "call Player MyPlayerHealthController.CheckPlayerHealth 0\n";
  std::string many;
  // The `<=` makes one call more than the history holds, so the earliest line has dropped out by
  // the time the ending runs.
  for (std::size_t i = 0; i <= Log::defaultHistory; ++i) many += check;
  const std::string start = "scene health.json\nload Health\n" + many;
  // Once lines have dropped out, neither a count nor an absence can be proven, and a text missing
  // from the kept lines might have been in a lost one, so those three cases stop. After `log
  // clear` the loss no longer matters: one more call follows, and a count of 1 is exact again.
  const struct {
    const char* name;
    std::string ending;
    bool stops;
  } cases[] = {
      {"a kept line is found", "expect log \"currentHealth :100\"\n", false},
      {"a count", "expect logcount \"currentHealth :100\" 4097\n", true},
      {"an absence", "expect nolog \"NoMoreLifes\"\n", true},
      {"a line not among the kept ones", "expect log \"NoMoreLifes\"\n", true},
      {"after a clear", "log clear\n" + check + "expect logcount \"currentHealth :100\" 1\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ScenarioTotals totals = run(write("many.scenario", start + c.ending));
    if (c.stops) {
      EXPECT_NE(totals.error.find("older ones since the last log clear are gone"), std::string::npos) << totals.error;
    } else {
      EXPECT_EQ(totals.error, "");
      EXPECT_EQ(totals.passed, 1);
    }
  }
}

// `expect log` and `logcount` need the whole line; `expect nolog` refuses any line that begins
// with its text, so that a prefix rules out every line of that kind.
TEST_F(ScenarioRunnerTest, LogExpectationsMatchWholeLinesAndNoLogRefusesAPrefix) {
  write("health.json", R"({ "scene": "Health", "objects": [
    { "name": "Player", "components": [{ "type": "PlayerController" },
      { "type": "MyPlayerHealthController", "fields": { "playerController": "@Player" } }] }] })");
  const std::string start =
      "scene health.json\nload Health\ncall Player MyPlayerHealthController.CheckPlayerHealth 0\n";
  // The call logs `currentHealth :100`. The shorter `:10` is a mere prefix, so `expect log` fails
  // and `logcount` finds 0, yet `expect nolog` fails too because the line begins with it. The
  // longer `:1000` matches nothing. "Health :100" occurs inside the line but not at its start, so
  // `nolog` lets it pass.
  const struct {
    const char* line;
    bool passes;
  } cases[] = {
      {"expect log \"currentHealth :100\"", true},
      {"expect log info \"currentHealth :100\"", true},
      {"expect log \"currentHealth :10\"", false},
      {"expect log \"currentHealth :1000\"", false},
      {"expect logcount \"currentHealth :100\" 1", true},
      {"expect logcount \"currentHealth :10\" 0", true},
      {"expect nolog \"currentHealth :100\"", false},
      {"expect nolog \"currentHealth :10\"", false},
      {"expect nolog \"currentHealth\"", false},
      {"expect nolog \"currentHealth :1000\"", true},
      {"expect nolog \"Health :100\"", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const ScenarioTotals totals = run(write("lines.scenario", start + c.line + "\n"));
    // A mismatch must show up as a failed count and not as an error; each case holds one
    // expectation, so exactly one of the two counts is 1.
    EXPECT_EQ(totals.error, "");
    EXPECT_EQ(totals.passed, c.passes ? 1 : 0);
    EXPECT_EQ(totals.failed, c.passes ? 0 : 1);
  }
}

TEST_F(ScenarioRunnerTest, EachFileStartsFromAFreshProcessState) {
  write("labels.json", labelScene);
  // Leaves three things behind that the second file would notice: a stored LIFES, a loaded scene
  // and a time scale of 0.
  const auto first =
      write("first.scenario", "store int LIFES 7\nscene labels.json\nload Labels\ntimescale 0\nexpect timescale 0\n");
  const auto second = write("second.scenario", "expect store none LIFES\nexpect timescale 1\nexpect scene \"\"\n");
  // One runner serves both files here. The run() helper would build a new one for each and so
  // could not show that the runner itself starts each file afresh.
  ScenarioRunner runner(out, std::nullopt);
  ScenarioTotals totals;
  ASSERT_TRUE(runner.run(first, totals));
  ASSERT_TRUE(runner.run(second, totals));
  EXPECT_EQ(totals.failed, 0) << out.str();
  // The totals add up over both runs: one expectation in the first file and three in the second.
  EXPECT_EQ(totals.passed, 4);
}

TEST_F(ScenarioRunnerTest, AnExpectationOnWhatIsNotThereFailsAndTheRunGoesOn) {
  write("labels.json", labelScene);
  const auto scenario = write("missing.scenario",
                              "scene labels.json\n"
                              "load Labels\n"
                              "expect text Canvas/Coins \"0\"\n"
                              "expect field Canvas/Lives Slider.value 1\n"
                              "expect field Canvas/Lives TextLabel.txet \"3\"\n"
                              "expect text Canvas/Lives \"3\"\n");
  const ScenarioTotals totals = run(scenario);
  EXPECT_EQ(totals.error, "");
  EXPECT_EQ(totals.passed, 1);
  EXPECT_EQ(totals.failed, 3);
  const std::string report = out.str();
  EXPECT_NE(report.find("missing.scenario:3: expect text Canvas/Coins \"0\"\n  expected: \"0\"\n"
                        "  found:    no object at \"Canvas/Coins\""),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("found:    \"Canvas/Lives\" has no Slider"), std::string::npos) << report;
  EXPECT_NE(report.find("found:    TextLabel has no field \"txet\""), std::string::npos) << report;
}

TEST_F(ScenarioRunnerTest, MisusedCommandsStopTheRunWithTheirLine) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"frobnicate 3\n", ":1: unknown command \"frobnicate\""},
      {"frames\n", ":1: expected 1 arguments, found 0"},
      {"load Nowhere\n", ":1: no scene \"Nowhere\" is registered"},
      {"\nactivate Missing true\n", ":2: no object at \"Missing\""},
      {"key tap NoSuchKey\n", ":1: unknown key \"NoSuchKey\""},
  };
  for (const auto& [text, error] : cases) {
    const ScenarioTotals totals = run(write("misuse.scenario", text));
    EXPECT_NE(totals.error.find(error), std::string::npos) << text << " gave: " << totals.error;
  }
}

TEST_F(ScenarioRunnerTest, HostileLinesStopTheRunWithTheirLine) {
  write("labels.json", R"({"scene": "Labels", "objects": [{"name": "T", "components": [{"type": "Teleporter"}]}]})");
  // A list nested 100 deep, beyond the 64 levels that the expected message allows.
  const std::string deep = std::string(100, '[') + std::string(100, ']');
  // The numbers sit just past a limit or far beyond it. 4294967296 is 2^32, which would become 0
  // if it were cut to 32 bits. 1e400 does not fit a double and already fails as JSON, while 1e300
  // and -1e39 are good doubles that a float, with a maximum near 3.4e38, cannot hold. Waiting 1000
  // s at a step of 1e-30 s needs 1000 / 1e-30 = 1e33 frames, which is refused before any frame
  // runs.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"frames 4294967296\n", ":1: frames: 4294967296 is out of the range 0 to 2147483647"},
      {"frames -1\n", ":1: frames: -1 is out of the range 0 to 2147483647"},
      {"seed -1\n", ":1: seed: -1 is out of the range 0 to 4294967295"},
      {"store int LIFES 2147483648\n", ":1: store: 2147483648 is out of the range -2147483648 to 2147483647"},
      {"wait 1e400\n", ":1: not a value: 1e400 (number overflow parsing '1e400')"},
      {"timescale 1e300\n", ":1: 1e300 is out of the float range"},
      {"physics gravity [0, -1e39, 0]\n", ":1: [0, -1e39, 0] is out of the float range"},
      {"dt 1e-30\nwait 1000\n", ":2: wait 1000 at dt 1E-30 is 1E+33 frames, more than the 2147483647 one command may run"},
      {"call MyAddForce.AngularVelocityToQuaternion " + deep + "\n",
       ":1: not a value: " + std::string(100, '[') + std::string(100, ']') + " (nested deeper than 64 levels)"},
      {"scene labels.json\nload Labels\nset T Teleporter.target {\"$object\": \"x\"}\n",
       ":3: Teleporter.target: a reference is written as a string (\"@Path\"), not an object"},
  };
  for (const auto& [text, error] : cases) {
    const std::filesystem::path file = write("hostile.scenario", text);
    const ScenarioTotals totals = run(file);
    // Compares the whole message, so the path must come first, followed directly by the line
    // number and the reason.
    EXPECT_EQ(totals.error, file.string() + error) << text;
  }
}

TEST_F(ScenarioRunnerTest, WhatIsNotAScenarioFileIsNamedForWhatItIs) {
  std::filesystem::create_directory(folder / "folder.scenario");
  // Reading /dev/zero to its end would never finish, so the kind of file has to be settled before
  // its content is read. No line number is expected, since there is no line to blame.
  const std::pair<std::filesystem::path, std::string> cases[] = {
      {folder / "folder.scenario", "this is a folder, not a file"},
      {"/dev/zero", "this is a character device, not a file"},
  };
  for (const auto& [path, why] : cases) {
    EXPECT_EQ(run(path).error, path.string() + ": cannot read the scenario file: " + why);
  }
}

TEST_F(ScenarioRunnerTest, TextThatIsNotUtf8IsReportedNotThrown) {
  write("labels.json", labelScene);
  // The byte 0xFF cannot occur in valid UTF-8. The label holds "3", so this is an ordinary failed
  // expectation whose report still has to print the text.
  const ScenarioTotals totals =
      run(write("utf8.scenario", "scene labels.json\nload Labels\nexpect text Canvas/Lives \"\xff\"\n"));
  EXPECT_EQ(totals.error, "");
  EXPECT_EQ(totals.failed, 1);
  // These three bytes are U+FFFD, the replacement character, which stands in the report where the
  // bad byte was.
  EXPECT_NE(out.str().find("expected: \"\xEF\xBF\xBD\""), std::string::npos) << out.str();
}

TEST_F(ScenarioRunnerTest, DumpPrintsTheSubtreeWithComponentsFieldsAndTheIndexOfSameNamedSiblings) {
  write("rows.json", R"({ "scene": "Rows", "objects": [{ "name": "Tasks", "children": [
    { "name": "Row", "active": false, "components": [{ "type": "TextLabel", "fields": { "text": "first" } }] },
    { "name": "Row", "layer": "UI", "components": [{ "type": "Slider", "fields": { "value": 0.5 } }] } ] }] })");
  const ScenarioTotals totals = run(write("dump.scenario", "scene rows.json\nload Rows\ndump Tasks\nexpect children Tasks 2\n"));
  EXPECT_EQ(totals.error, "");
  const std::string dump = out.str();
  // The first "Row" is printed without an index and the second as "Row[1]". Each level is indented
  // by two more spaces, and `enabled: true` is listed although the JSON does not set it. The
  // pieces are searched for separately, so their order is not checked.
  const std::string expectedLines[] = {
      "dump.scenario:3: dump of \"Tasks\"\n  Tasks (active, tag \"Untagged\", layer \"Default\")\n    Transform\n",
      "    Row (inactive, tag \"Untagged\", layer \"Default\")\n",
      "      TextLabel\n        enabled: true\n        text: \"first\"\n",
      "    Row[1] (active, tag \"Untagged\", layer \"UI\")\n",
      "        value: 0.5\n",
  };
  for (const std::string& line : expectedLines) EXPECT_NE(dump.find(line), std::string::npos) << line << "\nin:\n" << dump;
}

TEST_F(ScenarioRunnerTest, VerbosePrintsTheGamesLogAsItIsWrittenWithFrameAndGameTime) {
  write("health.json", R"({ "scene": "Health", "objects": [
    { "name": "Player", "components": [{ "type": "PlayerController" },
      { "type": "MyPlayerHealthController", "fields": { "playerController": "@Player" } }] }] })");
  const auto scenario = write("verbose.scenario",
                              "scene health.json\nload Health\nframes 2\n"
                              "call Player MyPlayerHealthController.CheckPlayerHealth 0\n"
                              "expect log \"currentHealth :100\"\n");
  // Built by hand because run() gives no access to its runner, and verbose has to be set before
  // the run.
  ScenarioRunner runner(out, std::nullopt);
  runner.setVerbose(true);
  ScenarioTotals totals;
  ASSERT_TRUE(runner.run(scenario, totals)) << totals.error;
  // The stamp agrees with steps of 1/60 s: three of them make 0.05 s.
  EXPECT_NE(out.str().find("  log, frame 3, game time 0.05 s: [info] currentHealth :100\n"), std::string::npos)
      << out.str();
}

}  // namespace
}  // namespace esc
