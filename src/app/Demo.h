#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>

namespace esc {

// Plays the game's own scenes headless along the typical road through one level and prints a
// timeline of what a player would see. Returns the process exit code.
int runDemo(std::ostream& out, const std::optional<std::filesystem::path>& dataFolder);

}  // namespace esc
