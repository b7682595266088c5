#pragma once

namespace esc {

// The screen's size in pixels; headless it is 1280 by 720 unless told otherwise.
struct Screen {
  int width = 1280;
  int height = 720;
};

}  // namespace esc
