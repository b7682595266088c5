/*
 * Makes sprites that share ownership of a texture and show a checked rectangle of it.
 */
#include "platform/image/SpriteFactory.h"

namespace esc {

namespace {

bool fitsInside(const SpriteRect& rect, const Texture& texture) {
  // Compares with the room left rather than adding, since x + width could overflow. At x = 90 in a
  // texture 100 wide, 10 pixels are left, so a width of 20 is refused.
  return rect.x >= 0 && rect.y >= 0 && rect.width > 0 && rect.height > 0 && rect.width <= texture.width - rect.x &&
         rect.height <= texture.height - rect.y;
}

}  // namespace

Sprite makeSprite(std::shared_ptr<const Texture> texture, SpriteRect rect, SpritePivot pivot) {
  if (!texture || !fitsInside(rect, *texture)) return nullptr;
  auto sprite = std::make_shared<SpriteAsset>();
  sprite->texture = std::move(texture);
  sprite->x = rect.x;
  sprite->y = rect.y;
  sprite->width = rect.width;
  sprite->height = rect.height;
  sprite->pivotX = pivot.x;
  sprite->pivotY = pivot.y;
  return sprite;
}

}  // namespace esc
