#pragma once

#include <string>
#include <vector>

namespace esc {

// How this platform shows a web address: the opener's argument vector (program name first) for
// it, xdg-open on the desktop and a new tab in the browser...
std::vector<std::string> openerCommand(const std::string& url);
// ...and its start, without waiting for it; false when it could not be started.
bool startOpener(const std::vector<std::string>& argv);

}  // namespace esc
