#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace esc {

class Log;

// The window's part of the game's settings file, under "window".
struct WindowOptions {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  bool pauseOnFocusLoss = true;
  float mouseScale = 0.1f;  // "Mouse X" and "Mouse Y" per pixel of pointer motion
  // A physical key (by SDL's key name) to the engine's key code it feeds instead of its own.
  std::map<int, int> keyBindings;
  // Keys that press buttons, as shortcuts: the first shown one in its list.
  std::map<int, std::vector<std::string>> buttonKeys;
  // Menus (object paths) that free the pointer in the level while they are shown, so their
  // buttons can be clicked.
  std::vector<std::string> pointerMenus;
};

// Reads what it can; a bad entry is logged and skipped, and the defaults stand.
WindowOptions loadWindowOptions(const std::filesystem::path& file, Log& log);

}  // namespace esc
