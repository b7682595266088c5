#include "app/Cli.h"
#ifndef __EMSCRIPTEN__
#include "desktop/DesktopPlay.h"
#include "shot/ShotCommand.h"
#endif

int main(int argc, char** argv) {
#ifdef __EMSCRIPTEN__
  // The web build's command line runs under node, for the tests: no window, no pictures.
  return esc::runCli(argc, argv);
#else
  // Without a command the game opens its window, where there is a display to open it on.
  return esc::runCli(argc, argv, {{"shot", esc::runShot}, {"play", esc::runPlay}},
                     esc::displayPresent() ? "play" : "");
#endif
}
