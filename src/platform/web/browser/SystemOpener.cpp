#include "platform/web/SystemOpener.h"

#include <emscripten.h>

namespace esc {

namespace {

// A new tab that cannot reach back into the game's page; false when the browser blocked it.
// clang-format off
EM_JS(int, openInNewTab, (const char* url), {
  return window.open(UTF8ToString(url), "_blank", "noopener,noreferrer") !== null;
});
// clang-format on

}  // namespace

std::vector<std::string> openerCommand(const std::string& url) { return {"window.open", url}; }

bool startOpener(const std::vector<std::string>& argv) { return argv.size() == 2 && openInNewTab(argv[1].c_str()); }

}  // namespace esc
