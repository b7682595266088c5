#include "app/Cli.h"

#include <iostream>
#include <string_view>

namespace esc {

int runCli(int argc, char** argv) {
  (void)argc;
  (void)argv;
  std::cout << "usage: escapade run FILE.scenario [FILE.scenario ...]\n";
  return 0;
}

}  // namespace esc
