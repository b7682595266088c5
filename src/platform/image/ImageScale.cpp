/*
 * Resizes RGBA textures with stb_image_resize.
 */
#include "platform/image/ImageScale.h"

#include <stb_image_resize.h>

namespace esc {

Texture scaledDown(const Texture& texture, int width, int height) {
  if (width == texture.width && height == texture.height) return texture;
  Texture out;
  out.width = width;
  out.height = height;
  // Widened before multiplying, so that the byte count is not computed in int.
  out.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  constexpr int channels = 4;
  constexpr int alphaChannel = 3;
  // The strides of 0 tell stb that rows are tightly packed, as Texture keeps them.
  stbir_resize_uint8_srgb(texture.rgba.data(), texture.width, texture.height, 0, out.rgba.data(), width, height, 0,
                          channels, alphaChannel, 0);
  return out;
}

}  // namespace esc
