#pragma once

#include "platform/reflect/Json.h"

#include <string_view>

namespace esc {

class Host;

// What a page around the game (and the browser's tests) reads of it while it plays, as JSON:
//   PATH                the object and everything below it, as `dump PATH` lists it:
//                       {"name", "path", "active", "shown", "tag", "layer",
//                        "components": [{"type", "fields": {NAME: VALUE}}], "children": [...]}
//   PATH Type.field     that field's value, as `expect field` reads it
//   :scene              the active scene's name
//   :screen             the screen's [width, height] in pixels
//   :rect PATH          a UI object's {"center": [x, y], "size": [width, height]} in pixels from
//                       the screen's top-left corner, y down, as a page's touches count them
//   :store KEY          the save store's value under KEY, null when it was never saved
//   :pref KEY           the same for the preferences store
// PATH is an object path as in scenarios; it may hold blanks. What cannot be answered is
// {"error": "why"}.
Json queryGame(Host& host, std::string_view query);

}  // namespace esc
