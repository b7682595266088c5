#include "app/Cli.h"
#include "shot/ShotCommand.h"

int main(int argc, char** argv) { return esc::runCli(argc, argv, {{"shot", esc::runShot}}); }
