#include "app/Cli.h"
#include "desktop/DesktopPlay.h"
#include "shot/ShotCommand.h"

int main(int argc, char** argv) {
  // Without a command the game opens its window, where there is a display to open it on.
  return esc::runCli(argc, argv, {{"shot", esc::runShot}, {"play", esc::runPlay}},
                     esc::displayPresent() ? "play" : "");
}
