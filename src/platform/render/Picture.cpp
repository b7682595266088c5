/*
 * Renders a snapshot into a temporary framebuffer and copies the pixels to memory as four bytes
 * each. renderPicture() binds that framebuffer for reading because readPixels() takes whatever is
 * bound; if the framebuffer cannot be made, the returned Texture is empty.
 */
#include "platform/render/Picture.h"

#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"

#include <algorithm>
#include <cstring>

namespace esc {

Texture renderPicture(Renderer& renderer, const RenderSnapshot& snapshot, int width, int height) {
  RenderTarget target;
  if (!target.ensure(RenderTarget::Kind::picture, width, height)) return {};
  renderer.draw(snapshot, target.framebuffer(), width, height);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, target.framebuffer());
  Texture picture = readPixels(width, height);
  // Unbound before target goes out of scope and deletes it.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return picture;
}

Texture readPixels(int width, int height) {
  Texture picture;
  picture.width = width;
  picture.height = height;
  picture.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, picture.rgba.data());
  // OpenGL's rows run bottom to top.
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> swap(row);
  // Swaps rows from the outside in; with a height of 5, rows 0 and 4 then 1 and 3 trade places and
  // row 2 stays.
  for (int y = 0; y < height / 2; ++y) {
    std::uint8_t* top = picture.rgba.data() + static_cast<std::size_t>(y) * row;
    std::uint8_t* bottom = picture.rgba.data() + static_cast<std::size_t>(height - 1 - y) * row;
    std::memcpy(swap.data(), top, row);
    std::memcpy(top, bottom, row);
    std::memcpy(bottom, swap.data(), row);
  }
  return picture;
}

}  // namespace esc
