#include "app/Demo.h"
#include "platform/core/TempFolder.h"

#include <gtest/gtest.h>
#include <sstream>

namespace esc {
namespace {

// The demo reads what it reports from the game: every view it looks for is there, its clocks
// and the game's own log lines are labelled, and the icon it leaves out is explained.
TEST(DemoTest, NarratesOnlyWhatItReadsWithItsClocksAndTheGamesLogLabelled) {
  const std::filesystem::path data = makeTemporaryFolder("escapade-demo-test-");
  std::ostringstream out;
  std::ostringstream errors;
  const int status = runDemo(out, errors, data);
  std::filesystem::remove_all(data);
  const std::string timeline = out.str();
  EXPECT_EQ(status, 0) << errors.str();
  EXPECT_EQ(errors.str(), "");
  EXPECT_EQ(timeline.find("[not found"), std::string::npos) << timeline;
  const std::string expected[] = {
      "[real    0.02 s | game    0.02 s] The main menu opens (scene \"MainMenu\").\n",
      "configuration: isPassedReview true, IsShowMoreGames true\n",
      "leaves out the icon of \"Harbour Heist\" on purpose (its address answers 404)",
      "game log, error: Could not download image HTTP/1.1 404 Not Found\n",
      "game log: NoMoreLifes\n",
      "mission \"Your Settings:\"",
      // Paused on the retry menu, real time runs on and game time does not.
      "[real   45.37 s | game   45.35 s] The player presses Continue.\n",
      "\nThe road is complete.\n",
  };
  for (const std::string& line : expected) EXPECT_NE(timeline.find(line), std::string::npos) << line;
  // Below each stamped step, a line that is a log line says whose log it is.
  const std::string detailIndent(34, ' ');
  std::istringstream lines(timeline);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with(detailIndent + "log")) ADD_FAILURE() << "a log line not marked as the game's: " << line;
  }
}

}  // namespace
}  // namespace esc
