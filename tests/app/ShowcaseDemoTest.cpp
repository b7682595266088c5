/*
 * Runs the whole showcase demo without a window of its own and checks the text timeline it writes,
 * first for the expected events and then for being identical on a second run.
 */
#include "app/ShowcaseDemo.h"
#include "platform/core/TempFolder.h"

#include <gtest/gtest.h>

#include <sstream>

namespace esc {
namespace {

// Each walk gets its own temporary folder and its own streams, so nothing saved by one can change
// the next. Error output fails the test even when the exit code is 0.
std::string walkShowcase(int& exitCode) {
  std::ostringstream out;
  std::ostringstream errors;
  exitCode = runShowcaseDemo(out, errors, makeTemporaryFolder("escapade-showcase-test-"));
  EXPECT_EQ(errors.str(), "");
  return out.str();
}

// The walk reaches every volume and reads each feature off the HUD, the same way every run.
TEST(ShowcaseDemo, WalksEveryVolumeAndReadsWhatTheHudShows) {
  // Starts at -1 so that the 0 checked below must come from the demo.
  int exitCode = -1;
  const std::string timeline = walkShowcase(exitCode);
  EXPECT_EQ(exitCode, 0) << timeline;
  const char* seen[] = {
      "The showcase opens (scene \"HudShowcase\", build index 2), the pointer locked.",
      ("mission \"Example Missions\": \"Press button 1\" pending, \"Press button 2\" pending, \"Press button 3\" "
       "pending, \"Press button 4\" pending"),
      "mission \"Example Missions\": \"Press button 1\" completed",
      "skill record \"Progress\" at 0 of 100",
      "skill \"Progress\" \"+15/100\"",
      "gone: skill record \"Progress\" at 15 of 100",
      "primary notification \"Danger Zone\" / \"Stay Out Of This\"",
      "tooltip \"Hint: Press <sprite=7> to move <color=yellow>Forward</color>\"",
      "pickup line \"Pickup\"",
      "input tooltip \"<sprite=3> Press to Jump\"",
      "crosshair \"CrosshairCircle\" playing \"Hit\"",
      "screen effect \"Damage\"",
      "health bar 50 of 100, extra 20 of 100",
      "health bar 60 of 100, extra 20 of 100",
      "waypoint marker \"Beacon\"",
      "screen fade to (0.2, 0.2, 0.2) at 1",
      "The showcase is complete.",
  };
  // Each text is searched for from the start of the timeline, so this proves presence but not
  // order.
  for (const char* line : seen) EXPECT_NE(timeline.find(line), std::string::npos) << line;

  int again = -1;
  // The folder differs between the two walks, so the timeline must not depend on its path, nor on
  // real time.
  EXPECT_EQ(walkShowcase(again), timeline);
}

}  // namespace
}  // namespace esc
