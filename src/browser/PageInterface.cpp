/*
 * Links the game and the page's JavaScript in both directions. A query from the page is copied
 * into the program's memory, answered by escapadeQuery() and parsed from JSON; log lines, the
 * first frame and failures go out through EM_JS functions. install() must come before
 * firstFrameDrawn(), which writes to the window.escapade object made there, while toConsole() and
 * fail() work without it.
 */
#include "browser/PageInterface.h"

#include "app/GameQuery.h"
#include "platform/core/Log.h"

#include <emscripten.h>

#include <string>

namespace esc {

namespace {

// Null until install(), and not owned: the host must outlive the page's queries.
Host* queried = nullptr;

// clang-format off
EM_JS(void, installQuery, (), {
  window.escapade = window.escapade || {};
  window.escapade.query = text => {
    const size = lengthBytesUTF8(String(text)) + 1;
    const at = _malloc(size);
    stringToUTF8(String(text), at, size);
    const answer = UTF8ToString(_escapadeQuery(at));
    _free(at);
    return JSON.parse(answer);
  };
});

EM_JS(void, writeToConsole, (int isError, const char* text), {
  (isError ? console.error : console.log)(UTF8ToString(text));
});

EM_JS(void, markFirstFrame, (), {
  window.escapade.ready = true;
  window.escapade.firstFrameMs = performance.now();
  const status = document.getElementById("status");
  if (status) status.hidden = true;
});

EM_JS(void, showFailure, (const char* text), {
  const why = UTF8ToString(text);
  console.error(why);
  const status = document.getElementById("status");
  if (status) {
    // Set as text, so markup characters in a message are shown and not interpreted.
    status.textContent = why;
    status.hidden = false;
  }
});
// clang-format on

}  // namespace

void PageInterface::install(Host& host) {
  queried = &host;
  installQuery();
}

void PageInterface::toConsole(const LogLine& line) { writeToConsole(line.level == LogLevel::Error, line.text.c_str()); }

void PageInterface::firstFrameDrawn() { markFirstFrame(); }

// The copy supplies the terminating zero that a string_view need not have.
void PageInterface::fail(std::string_view why) { showFailure(std::string(why).c_str()); }

}  // namespace esc

// The answer stays readable until the next query.
extern "C" EMSCRIPTEN_KEEPALIVE const char* escapadeQuery(const char* text) {
  static std::string answer;
  // The replace handler keeps invalid UTF-8 from throwing through this C function into JavaScript.
  answer = esc::queried ? esc::queryGame(*esc::queried, text).dump(-1, ' ', false, esc::Json::error_handler_t::replace) : R"({"error":"the game has not started"})";
  return answer.c_str();
}
