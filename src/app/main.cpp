#include "app/Cli.h"

int main(int argc, char** argv) { return esc::runCli(argc, argv); }
