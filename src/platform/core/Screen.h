#pragma once

namespace esc {

// How far in from each edge of the screen, in pixels, nothing important should be drawn:
// rounded corners, a notch, a system bar. The browser takes them from the page's
// env(safe-area-inset-*); on the desktop they are 0.
struct SafeInsets {
  float left = 0;
  float bottom = 0;
  float right = 0;
  float top = 0;
};

// The screen's size in pixels; headless it is 1280 by 720 unless told otherwise.
struct Screen {
  Screen() = default;
  Screen(int w, int h, SafeInsets insets = {}) : width(w), height(h), safeInsets(insets) {}

  int width = 1280;
  int height = 720;
  SafeInsets safeInsets;
};

}  // namespace esc
