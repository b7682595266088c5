#pragma once

#include <optional>
#include <string>
#include <vector>

namespace esc {

// `escapade shot FILE.scenario OUT.png [--size WxH]`: runs the scenario as `run` does and
// draws its last frame without a display into OUT.png. Exit status as `run`'s, or 3 when the
// picture cannot be made or written.
int runShot(const std::vector<std::string>& args, const std::optional<std::string>& data);

}  // namespace esc
