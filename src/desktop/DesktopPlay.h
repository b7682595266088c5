#pragma once

#include <optional>
#include <string>
#include <vector>

namespace esc {

// `escapade play [--script FILE]`: the game in a window, from the main menu. Exit 0 when the
// window is closed, 2 for bad arguments, 3 when there is no display or no OpenGL 3.3.
int runPlay(const std::vector<std::string>& args, const std::optional<std::string>& data);

// Whether a display is there to open a window on.
bool displayPresent();

}  // namespace esc
