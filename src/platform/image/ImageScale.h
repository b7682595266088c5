#pragma once

#include "platform/image/Texture.h"

namespace esc {

// A copy of `texture` scaled down to `width` by `height` (a plain copy at its own size),
// filtered in linear light with colour weighted by alpha, so that edges do not darken and
// hidden colours do not bleed.
Texture scaledDown(const Texture& texture, int width, int height);

}  // namespace esc
