#pragma once

#include <cstdint>
#include <vector>

namespace esc {

// Decoded pixels: 8-bit RGBA, rows top to bottom, no padding.
struct Texture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes
};

}  // namespace esc
