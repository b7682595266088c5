#pragma once

#include "platform/graphics/RenderSnapshot.h"
#include "platform/image/Texture.h"

namespace esc {

class Renderer;

// Draws the snapshot off screen at `width` by `height` pixels and reads the picture back,
// rows top to bottom as a PNG wants them.
Texture renderPicture(Renderer& renderer, const RenderSnapshot& snapshot, int width, int height);

// The pixels of the framebuffer now bound for reading, rows top to bottom.
Texture readPixels(int width, int height);

}  // namespace esc
