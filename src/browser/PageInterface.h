#pragma once

#include <string_view>

namespace esc {

class Host;
struct LogLine;

// What the page around the game sees of it. `window.escapade.query(text)` answers with
// queryGame's JSON (app/GameQuery.h) for the host given here; each log line goes to the
// console once, errors through console.error.
class PageInterface {
public:
  static void install(Host& host);
  static void toConsole(const LogLine& line);
  // The first frame is drawn: the loading text goes, `window.escapade.ready` turns true and
  // `window.escapade.firstFrameMs` holds the page's time of it.
  static void firstFrameDrawn();
  // What keeps the game from starting, on the page and on the console.
  static void fail(std::string_view why);
};

}  // namespace esc
