#pragma once

#include "platform/core/Assets.h"
#include "platform/image/Texture.h"

#include <memory>

namespace esc {

// A rectangle of a texture, in pixels from its top-left corner.
struct SpriteRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// Normalised over the sprite's rectangle: 0.5/0.5 is its centre.
struct SpritePivot {
  float x = 0.5f;
  float y = 0.5f;
};

// A sprite showing `rect` of `texture`, which it keeps alive; nullptr when there is no texture
// or the rectangle is empty or reaches outside it.
Sprite makeSprite(std::shared_ptr<const Texture> texture, SpriteRect rect, SpritePivot pivot = {});

}  // namespace esc
