/*
 * Gives loadGameSettings files that are malformed, too large or not regular files, and
 * parseGameSettings single values of adLoadSeconds. A case has its own Log, so the lines counted
 * are that case's alone. A refused file leaves the URL and the leaderboards empty, while a refused
 * value only falls back to 1.
 */
#include "app/GameSettings.h"
#include "platform/core/Log.h"
#include "platform/core/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace esc {
namespace {

// Hostile settings files: each is one error line, and the game runs offline with no boards.
TEST(GameSettings, HostileFilesGiveOneLineAndNoSettings) {
  const std::filesystem::path folder = makeTemporaryFolder("escapade-settings-test-");
  // Returns the path, so a row of the table can create the file it names. The temporary stream
  // closes at the end of its statement, before the path is used.
  auto write = [&](const char* name, const std::string& text) {
    std::ofstream(folder / name, std::ios::binary) << text;
    return folder / name;
  };
  std::filesystem::create_directory(folder / "folder.json");
  // resize_file needs an existing file, so an empty one is made first.
  std::ofstream(folder / "huge.json").close();
  std::filesystem::resize_file(folder / "huge.json", 2u << 20);  // sparse
  const std::string offline = "; running offline with no leaderboards";
  struct Case {
    std::filesystem::path file;
    std::string line;  // after "Settings FILE"
  };
  // The number after the first colon is the line in the file: 1e400 stands on the second line of
  // its text, hence ":2:". In deep.json 100 brackets pass the limit of 64.
  const Case cases[] = {
      {write("overflow.json", "{\n\"remoteConfigUrl\": 1e400}"), ":2: not a JSON object: number overflow parsing '1e400'" + offline},
      {write("deep.json", std::string(100, '[') + std::string(100, ']')), ":1: not a JSON object: nested deeper than 64 levels" + offline},
      {write("bad-utf8.json", "{\"remoteConfigUrl\": \"\xff\"}"),
       ":1: not a JSON object: parse error at line 1, column 22: syntax error while parsing value - invalid string: "
       "ill-formed UTF-8 byte; last read: '\"\xff'" + offline},
      {folder / "folder.json", ": this is a folder, not a file" + offline},
      {"/dev/zero", ": this is a character device, not a file" + offline},
      {folder / "huge.json", ": the file is 2097152 bytes, over the 1048576-byte limit" + offline},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string());
    Log log;
    const GameSettings settings = loadGameSettings(c.file, log);
    EXPECT_TRUE(settings.remoteConfigUrl.empty());
    EXPECT_TRUE(settings.leaderboards.empty());
    // Must hold before the first line is read below.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text, "Settings " + c.file.string() + c.line);
  }
  std::filesystem::remove_all(folder);
}

// How long a house ad takes to load: a number of seconds, 0 or more; anything else keeps 1 with a line.
TEST(GameSettings, AdLoadSecondsIsANumberOfSecondsOrKeepsOne) {
  struct Case {
    std::string value;
    double seconds;
    bool refused;
  };
  // 0 is the lowest value taken, -1 is a number below the range, and "soon" in quotes is JSON
  // text, not a number.
  const Case cases[] = {{"600", 600, false}, {"0", 0, false}, {"-1", 1, true}, {"\"soon\"", 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Log log;
    const GameSettings settings = parseGameSettings("{\"adLoadSeconds\": " + c.value + "}", "Settings", log);
    EXPECT_DOUBLE_EQ(settings.adLoadSeconds, c.seconds);
    ASSERT_EQ(log.lines().size(), c.refused ? 1u : 0u);
    if (c.refused) {
      EXPECT_EQ(log.lines()[0].text, "Settings: adLoadSeconds must be a number of seconds, 0 or more; keeping 1");
    }
  }
}

}  // namespace
}  // namespace esc
