#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>

namespace esc {

// Opens the HUD showcase from the main menu, walks the example player through every
// demonstration volume with scripted input, presses the in-world buttons, and prints what the
// HUD showed in each. Returns the process exit code.
int runShowcaseDemo(std::ostream& out, const std::optional<std::filesystem::path>& dataFolder);

}  // namespace esc
