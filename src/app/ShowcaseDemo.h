#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>

namespace esc {

// Opens the HUD showcase from the main menu, walks the example player through every
// demonstration volume with scripted input, presses the in-world buttons, and prints what the
// HUD showed in each; the demo's own failures go to `errors`. Returns the process exit code.
int runShowcaseDemo(std::ostream& out, std::ostream& errors, const std::optional<std::filesystem::path>& dataFolder);

}  // namespace esc
