#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>

namespace esc {

// Plays the game's own scenes headless along the typical road through one level and prints a
// timeline of what a player would see on `out`; why it had to stop goes to `errors`. Returns
// the process exit code.
int runDemo(std::ostream& out, std::ostream& errors, const std::optional<std::filesystem::path>& dataFolder);

}  // namespace esc
