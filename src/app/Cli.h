#pragma once

namespace esc {

// The escapade command line: run, demo and --help. Returns the process exit code.
int runCli(int argc, char** argv);

}  // namespace esc
