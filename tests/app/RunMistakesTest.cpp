/*
 * Runs the command line's own functions inside the test on files written to a temporary folder,
 * and checks the exit status and the printed text. run() passes scenario files through captured(),
 * which collects both output streams; one test calls runCli with an argv of its own instead. The
 * statuses expected are 0 when the expectations hold, even with warnings, 1 when one fails and 2
 * when the input is refused. Scenarios name scene files relative to their own folder, so the texts
 * below carry no temporary path.
 */
#include "app/Cli.h"
#include "platform/core/TempFolder.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <sstream>

namespace esc {
namespace {

// What a level builder gets wrong, run as `escapade run` runs it: the message each mistake
// gets on standard error and the exit status.
class RunMistakesTest : public ::testing::Test {
protected:
  // A fresh folder for each test, with arena.json in it as a valid scene to make mistakes against.
  void SetUp() override {
    folder = makeTemporaryFolder("escapade-mistakes-test-");
    write("arena.json", arenaScene);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // Makes the folders a name such as "suite/deeper/b.scenario" needs and returns the full path.
  // Writing a name again replaces the old text, which the tests that loop over a table rely on.
  std::filesystem::path write(const std::string& name, const std::string& text) {
    std::filesystem::create_directories((folder / name).parent_path());
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // a command opens it.
    std::ofstream(folder / name) << text;
    return folder / name;
  }

  struct Outcome {
    int status;
    std::string out;
    std::string errors;
  };
  // What a command printed on standard output and standard error, and its exit status.
  static Outcome captured(const std::function<int()>& command) {
    std::ostringstream out;
    std::ostringstream errors;
    // cout and cerr belong to the whole program, so their former buffers are kept and put back
    // below, before the local ones are destroyed.
    std::streambuf* oldOut = std::cout.rdbuf(out.rdbuf());
    std::streambuf* oldErrors = std::cerr.rdbuf(errors.rdbuf());
    const int status = command();
    std::cout.rdbuf(oldOut);
    std::cerr.rdbuf(oldErrors);
    return {status, out.str(), errors.str()};
  }
  static Outcome run(const std::vector<std::string>& files) {
    return captured([&] { return runScenarioFiles(files, std::nullopt); });
  }

  // Lives shows "3", Bar stands at 50 of 100, and Exit has a Teleporter with no target set. The
  // expected messages quote these names and build their suggestions from them, so renaming an
  // object here means changing the messages too.
  static constexpr const char* arenaScene = R"({
  "scene": "Arena",
  "objects": [
    { "name": "Canvas", "children": [
      { "name": "Lives", "components": [{ "type": "TextLabel", "fields": { "text": "3" } }] },
      { "name": "Bar", "components": [{ "type": "Slider", "fields": { "maxValue": 100, "value": 50 } }] }
    ]},
    { "name": "Speaker", "components": [{ "type": "AudioSource" }, { "type": "DelayedEvents" }] },
    { "name": "Exit", "components": [{ "type": "Teleporter" }] }
  ]
})";

  std::filesystem::path folder;
};

TEST_F(RunMistakesTest, EachMistakeIsRefusedWithWhatToFix) {
  const std::string start = "scene arena.json\nload Arena\n";
  // A message starts with the line number when one line is to blame. The two about a file that
  // checks nothing concern the whole file, so they have a space there instead of a number.
  const struct {
    const char* mistake;
    std::string scenario;
    std::string message;  // on standard error, after "FILE:"
  } cases[] = {
      {"a misspelt component type", start + "set Canvas/Lives TextLabl.text \"2\"\n",
       "3: unknown component type \"TextLabl\" (did you mean \"TextLabel\"?)"},
      {"a misspelt field", start + "set Canvas/Lives TextLabel.txet \"2\"\n",
       "3: TextLabel has no field \"txet\" (did you mean \"text\"?)"},
      {"a misspelt operation", start + "call Speaker DelayedEvents.RunEvnet 0\n",
       "3: DelayedEvents has no operation \"RunEvnet\" (did you mean \"RunEvent\"?)"},
      {"a misspelt type in a call", start + "call Speaker DelayedEvent.RunEvent 0\n",
       "3: unknown type \"DelayedEvent\" (did you mean \"DelayedEvents\"?)"},
      {"a misspelt static class", "call MyAddFroce.AngularVelocityToQuaternion [0, 0, 0]\n",
       "1: unknown type \"MyAddFroce\" (did you mean \"MyAddForce\"?)"},
      {"a misspelt scene", start + "load Arean\n", "3: no scene \"Arean\" is registered (did you mean \"Arena\"?)"},
      {"a misspelt command", "frmaes 3\n", "1: unknown command \"frmaes\" (did you mean \"frames\"?)"},
      {"a misspelt expectation", start + "expect txt Canvas/Lives \"3\"\n",
       "3: unknown expectation \"txt\" (did you mean \"text\"?)"},
      {"a wrong argument type", start + "call Speaker DelayedEvents.RunEvent \"first\"\n",
       "3: DelayedEvents.RunEvent takes no such arguments: given (\"first\"); it accepts DelayedEvents.RunEvent(int)"},
      {"arguments that fit no overload", start + "call Speaker AudioSource.PlayOneShot 3\n",
       "3: AudioSource.PlayOneShot takes no such arguments: given (3); it accepts AudioSource.PlayOneShot(clip) or "
       "AudioSource.PlayOneShot(clip, float)"},
      {"a missing object", start + "activate Canvas/Livs false\n",
       "3: no object at \"Canvas/Livs\" (\"Canvas\" has no child \"Livs\"; did you mean \"Lives\"?)"},
      {"a missing reference", start + "set Exit Teleporter.target \"@Canvas/Door\"\n",
       "3: Teleporter.target: unresolved reference \"@Canvas/Door\""},
      {"a reference of the wrong kind", start + "set Speaker AudioSource.output \"@Canvas\"\n",
       "3: AudioSource.output: expected \"mixer:Name/Group\" or null"},
      {"an out-of-range float set", start + "set Canvas/Bar Slider.value 1e40\n",
       "3: Slider.value: number out of the float range"},
      {"an out-of-range float expected", start + "expect field Canvas/Bar Slider.value 1e40\n",
       "3: Slider.value holds floats, and 1e40 is out of the float range"},
      {"an empty file", "", " the file checks nothing: a scenario needs at least one expect line"},
      {"a file of setup only", start + "frames 3\n", " the file checks nothing: a scenario needs at least one expect line"},
      {"an unclosed string", "expect text A \"open\n", "1: a string is not closed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mistake);
    // The same file is rewritten for each case, so the path in the messages stays the same.
    const std::filesystem::path file = write("mistake.scenario", c.scenario);
    const Outcome outcome = run({file.string()});
    // 2 sets a refused scenario apart from one that ran and had an expectation fail, which gives
    // 1.
    EXPECT_EQ(outcome.status, 2);
    // Path, colon and message must stand together; what is printed around them is left open.
    EXPECT_NE(outcome.errors.find(file.string() + ":" + c.message), std::string::npos) << outcome.errors;
    EXPECT_EQ(outcome.out.find(c.message), std::string::npos) << "diagnostics go to standard error only";
  }
}

TEST_F(RunMistakesTest, SceneFileMistakesNameFileLineAndColumn) {
  // Line and column count from 1 and point at the value concerned, not its key. In the "postion"
  // case the key starts at column 28 and its value at 39, and 39 is reported. For the text that is
  // not JSON, 27 is the brace after the stray comma.
  const struct {
    const char* mistake;
    std::string objects;
    std::string message;
  } cases[] = {
      {"a misspelt component type", R"([{"name": "A",
  "components": [{"type": "TextLabl"}]}])",
       "bad.json:3:27: object \"A\": component TextLabl: unknown component type (did you mean \"TextLabel\"?)"},
      {"a misspelt field", R"([{"name": "A",
  "components": [{"type": "TextLabel", "fields": {"txet": "3"}}]}])",
       "bad.json:3:59: object \"A\": component TextLabel, field \"txet\": unknown field (did you mean \"text\"?)"},
      {"a misspelt object key", R"([{"name": "A", "postion": [0, 0, 0]}])",
       "bad.json:2:39: object \"A\": unknown field \"postion\" (did you mean \"position\"?)"},
      {"a missing reference", R"([{"name": "T", "components": [{"type": "Teleporter", "fields": {"target": "@Nowhere"}}]}])",
       "bad.json:2:87: object \"T\": component Teleporter, field \"target\": unresolved reference \"@Nowhere\""},
      {"an out-of-range float", R"([{"name": "B", "components": [{"type": "Slider", "fields": {"maxValue": 1e40}}]}])",
       "bad.json:2:85: object \"B\": component Slider, field \"maxValue\": number out of the float range"},
      {"text that is not JSON", "[{\"name\": \"A\",}]", "bad.json:2:27: not valid JSON"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mistake);
    write("bad.json", "{\"scene\": \"Bad\",\n \"objects\": " + c.objects + "}");
    // A valid scenario, so the refusal can come only from the scene file.
    const Outcome outcome = run({write("bad.scenario", "scene bad.json\nload Bad\nexpect scene Bad\n").string()});
    EXPECT_EQ(outcome.status, 2);
    // Joining the folder and the message gives the full path of bad.json with the position right
    // behind it.
    EXPECT_NE(outcome.errors.find((folder / c.message).string()), std::string::npos) << outcome.errors;
  }
}

TEST_F(RunMistakesTest, AFolderRunsEveryScenarioUnderItWithALinePerFile) {
  // The way to arena.json starts at the scenario's own folder: one step up from suite, two from
  // suite/deeper.
  write("suite/a.scenario", "scene ../arena.json\nload Arena\nexpect text Canvas/Lives \"3\"\n");
  // Lives shows "3", so this expectation fails on purpose, to have one passing and one failing
  // file in the same run.
  write("suite/deeper/b.scenario", "scene ../../arena.json\nload Arena\nexpect text Canvas/Lives \"4\"\n");
  // Has no .scenario ending, so it must not be run or counted.
  write("suite/notes.txt", "not a scenario\n");
  const Outcome outcome = run({(folder / "suite").string()});
  // One failed expectation is enough for status 1, though the other file passed.
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.out.find((folder / "suite/a.scenario").string() + ": 1 passed, 0 failed\n"), std::string::npos)
      << outcome.out;
  EXPECT_NE(outcome.out.find((folder / "suite/deeper/b.scenario").string() + ": 0 passed, 1 failed\n"), std::string::npos)
      << outcome.out;
  // The total adds up both files: 1 and 0 passed, 0 and 1 failed. The line break in front makes
  // sure it is a line of its own at the very end.
  EXPECT_TRUE(outcome.out.ends_with("\n1 passed, 1 failed\n")) << outcome.out;
}

TEST_F(RunMistakesTest, AFolderWithNoScenarioIsRefused) {
  std::filesystem::create_directories(folder / "empty");
  // The folder is not empty, only without a scenario, so the refusal depends on the file's ending.
  write("empty/readme.txt", "nothing to run\n");
  const Outcome outcome = run({(folder / "empty").string()});
  EXPECT_EQ(outcome.status, 2);
  // Compared whole: the refusal is the only thing on standard error.
  EXPECT_EQ(outcome.errors, (folder / "empty").string() + ": the folder holds no .scenario file\n");
  // The total is printed even when nothing ran.
  EXPECT_EQ(outcome.out, "0 passed, 0 failed\n");
}

TEST_F(RunMistakesTest, ASceneFileThatReplacesARegisteredNameIsWarnedAbout) {
  // menu.json takes the name of a registered scene. again.json below has a new name but build
  // index 1, which TheGame holds, so the two replace a scene for different reasons.
  write("menu.json", R"({"scene": "MainMenu", "objects": [{"name": "Only"}]})");
  write("again.json", R"({"scene": "Other", "buildIndex": 1, "objects": []})");
  // No scene is loaded, so the object Only is not there and the expectation holds. The line is
  // needed, since a scenario that expects nothing is refused.
  const Outcome outcome = run({write("replace.scenario", "scene menu.json\nscene again.json\nexpect exists Only false\n").string()});
  EXPECT_EQ(outcome.status, 0) << outcome.errors;
  const std::string scenario = (folder / "replace.scenario").string();
  // The warning is checked in pieces because the place the old scene came from, between "from "
  // and the reason in brackets, is left open.
  EXPECT_NE(outcome.errors.find(scenario + ":1: warning: " + (folder / "menu.json").string() +
                                ": scene \"MainMenu\" replaces the registered scene \"MainMenu\" from "),
            std::string::npos)
      << outcome.errors;
  EXPECT_NE(outcome.errors.find(scenario + ":1: warning: "), std::string::npos) << outcome.errors;
  EXPECT_NE(outcome.errors.find(" (same name)\n"), std::string::npos) << outcome.errors;
  EXPECT_NE(outcome.errors.find(scenario + ":2: warning: " + (folder / "again.json").string() +
                                ": scene \"Other\" replaces the registered scene \"TheGame\" from "),
            std::string::npos)
      << outcome.errors;
  // Names the index as the reason, as the scene names differ.
  EXPECT_NE(outcome.errors.find(" (same build index 1)\n"), std::string::npos) << outcome.errors;
}

// A misspelt path names nothing, so an expectation that nothing is there would pass for the
// wrong reason: it still passes, with a warning naming the near name.
TEST_F(RunMistakesTest, AnAbsenceExpectedOfAMisspeltPathIsWarnedAbout) {
  // Livs is one letter short of Lives and gets a warning. Gone resembles no child of Canvas, so
  // the last line must pass without one.
  const std::filesystem::path file =
      write("absent.scenario", "scene arena.json\nload Arena\nexpect exists Canvas/Livs false\nexpect exists Canvas/Gone false\n");
  const Outcome outcome = run({file.string()});
  EXPECT_EQ(outcome.status, 0);
  // Compared whole, so a second warning, for Canvas/Gone, would fail the test.
  EXPECT_EQ(outcome.errors, file.string() + ":3: warning: expect exists Canvas/Livs false passes, but no object at "
                                            "\"Canvas/Livs\" (\"Canvas\" has no child \"Livs\"; did you mean \"Lives\"?)\n");
  // The expectation with the warning still counts as passed.
  EXPECT_EQ(outcome.out, "2 passed, 0 failed\n");
}

TEST_F(RunMistakesTest, AMisspeltCommandOrOptionOfTheCommandLineGetsANearOne) {
  // The last case is a real option given to a command that does not take it, so the message says
  // where it belongs instead of suggesting a near name.
  const struct {
    std::vector<std::string> words;
    std::string message;
  } cases[] = {
      {{"rnu", "x.scenario"}, "escapade: unknown command \"rnu\" (did you mean \"run\"?)\n"},
      {{"--verbos", "run"}, "escapade: unknown command \"--verbos\" (did you mean \"--verbose\"?)\n"},
      {{"--verbose", "demo"}, "escapade: --verbose is an option of escapade run\n"},
  };
  for (const auto& c : cases) {
    // The program's name comes first, as in the argv of a real start.
    std::vector<std::string> words = {"escapade"};
    words.insert(words.end(), c.words.begin(), c.words.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of words, which must stay unchanged until runCli returns.
    for (std::string& word : words) argv.push_back(word.data());
    const Outcome outcome = captured([&] { return runCli(static_cast<int>(argv.size()), argv.data()); });
    EXPECT_EQ(outcome.status, 2) << c.message;
    // Only the start is compared, so more text may follow the message.
    EXPECT_TRUE(outcome.errors.starts_with(c.message)) << outcome.errors;
  }
}

// The assets' sounds are the build's: a clip no sound is named after loads all the same, with
// a warning at its place in the file.
TEST_F(RunMistakesTest, AClipNameWithNoSoundIsWarnedAbout) {
  // Gunshot differs from the sound GunShot only in the case of one letter, so this shows that case
  // counts. DoorSwing is there to show that a clip with a sound gets no warning.
  write("sounds.json", "{\"scene\": \"Sounds\", \"objects\": [\n"
                       "  {\"name\": \"Gun\", \"components\": [{\"type\": \"AudioSource\", \"fields\": {\"clip\": \"clip:Gunshot\"}}]},\n"
                       "  {\"name\": \"Door\", \"components\": [{\"type\": \"AudioSource\", \"fields\": {\"clip\": \"clip:DoorSwing\"}}]}]}");
  const std::filesystem::path file = write("sounds.scenario", "scene sounds.json\nload Sounds\nexpect scene Sounds\n");
  const Outcome outcome = run({file.string()});
  // The scene still loads and the expectation holds, so a warning alone leaves the status at 0.
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.errors, file.string() + ":1: warning: " + (folder / "sounds.json").string() +
                                ":2:77: unknown clip \"Gunshot\" (did you mean \"GunShot\"?): the assets have no sound of that name\n");
}

}  // namespace
}  // namespace esc
