/*
 * Reads the "window" section of the JSON settings over a set of defaults. Plain values go through
 * read(), then key bindings, button shortcuts and pointer menus are walked entry by entry, so a
 * bad entry costs only itself. A file that is missing, cannot be parsed or has no such section
 * gives the defaults without a log line.
 */
#include "play/WindowOptions.h"

#include "platform/core/Log.h"
#include "platform/input/Input.h"

#include <SDL.h>
#include <fstream>
#include <nlohmann/json.hpp>

namespace esc {

namespace {

template <class T>
void read(const nlohmann::json& object, const char* key, T& out, Log& log) {
  if (!object.contains(key)) return;
  try {
    // A failed conversion throws before the assignment, which is what leaves the default in place.
    out = object.at(key).get<T>();
  } catch (const nlohmann::json::exception&) {
    log.error(std::string("settings: window.") + key + " has the wrong type; kept the default");
  }
}

int physicalKey(const std::string& name, Log& log) {
  const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
  if (key == SDLK_UNKNOWN) log.error("settings: \"" + name + "\" is not a key name; its binding is skipped");
  return key;
}

}  // namespace

WindowOptions loadWindowOptions(const std::filesystem::path& file, Log& log) {
  WindowOptions options;
  std::ifstream in(file);
  if (!in) return options;
  // The false turns off parse exceptions; bad text comes back as a discarded value instead.
  const nlohmann::json document = nlohmann::json::parse(in, nullptr, false);
  if (document.is_discarded() || !document.is_object() || !document.contains("window")) return options;
  const nlohmann::json& window = document["window"];
  if (!window.is_object()) {
    log.error("settings: window is not an object; kept the defaults");
    return options;
  }
  read(window, "width", options.width, log);
  read(window, "height", options.height, log);
  read(window, "fullscreen", options.fullscreen, log);
  read(window, "vsync", options.vsync, log);
  read(window, "pauseOnFocusLoss", options.pauseOnFocusLoss, log);
  read(window, "mouseScale", options.mouseScale, log);
  // One side that is too small resets both, so 1920 by 100 becomes 1280 by 720 and not 1920 by
  // 720.
  if (options.width < 320 || options.height < 200) {
    log.error("settings: the window needs at least 320 by 200 pixels; 1280 by 720 it is");
    options.width = 1280;
    options.height = 720;
  }
  if (window.contains("keys") && window["keys"].is_object()) {
    for (const auto& [name, target] : window["keys"].items()) {
      const int key = physicalKey(name, log);
      // A target that is not a string becomes -1, so it is reported and skipped like an unknown
      // name.
      const int code = target.is_string() ? keyCodeFromName(target.get<std::string>()) : -1;
      if (code < 0) log.error("settings: window.keys." + name + " names no engine key; skipped");
      if (key != SDLK_UNKNOWN && code >= 0) options.keyBindings[key] = code;
    }
  }
  if (window.contains("buttonKeys") && window["buttonKeys"].is_object()) {
    for (const auto& [name, paths] : window["buttonKeys"].items()) {
      const int key = physicalKey(name, log);
      if (key == SDLK_UNKNOWN) continue;
      if (!paths.is_array()) {
        log.error("settings: window.buttonKeys." + name + " is not a list of object paths; skipped");
        continue;
      }
      for (const auto& path : paths) {
        // Appended in the file's order, which decides which button is tried first. Entries that
        // are not strings are passed over silently.
        if (path.is_string()) options.buttonKeys[key].push_back(path.get<std::string>());
      }
    }
  }
  if (window.contains("pointerMenus")) {
    const nlohmann::json& menus = window["pointerMenus"];
    // Anything but an array is walked as an empty one here and reported after the loop.
    for (const auto& path : menus.is_array() ? menus : nlohmann::json::array()) {
      if (path.is_string()) options.pointerMenus.push_back(path.get<std::string>());
    }
    if (!menus.is_array()) log.error("settings: window.pointerMenus is not a list of object paths; skipped");
  }
  return options;
}

}  // namespace esc
