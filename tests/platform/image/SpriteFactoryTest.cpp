/*
 * Checks how makeSprite() turns a texture and a rectangle into a sprite: the rectangle and pivot
 * it records, its hold on the texture, and the input that yields null. textureOf() supplies
 * zero-filled textures, since only their sizes matter here.
 */
#include "platform/image/SpriteFactory.h"

#include <gtest/gtest.h>

#include <string>

namespace esc {
namespace {

std::shared_ptr<const Texture> textureOf(int width, int height) {
  auto texture = std::make_shared<Texture>();
  texture->width = width;
  texture->height = height;
  texture->rgba.assign(std::size_t(width) * std::size_t(height) * 4, 0);
  return texture;
}

TEST(SpriteFactory, WholeTextureWithCentredPivot) {
  const auto texture = textureOf(64, 32);
  const Sprite sprite = makeSprite(texture, {0, 0, 64, 32});
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->texture, texture);
  EXPECT_EQ(sprite->width, 64);
  EXPECT_EQ(sprite->height, 32);
  EXPECT_EQ(sprite->x, 0);
  EXPECT_EQ(sprite->y, 0);
  EXPECT_EQ(sprite->pivotX, 0.5f);
  EXPECT_EQ(sprite->pivotY, 0.5f);
}

TEST(SpriteFactory, SpriteKeepsItsTextureAlive) {
  auto texture = textureOf(4, 4);
  // A weak pointer adds no owner, so it tells whether the texture survives once the local pointer
  // has been given away.
  const std::weak_ptr<const Texture> watch = texture;
  const Sprite sprite = makeSprite(std::move(texture), {1, 2, 3, 2}, {0.0f, 1.0f});
  ASSERT_NE(sprite, nullptr);
  EXPECT_FALSE(watch.expired());
  EXPECT_EQ(sprite->x, 1);
  EXPECT_EQ(sprite->y, 2);
  EXPECT_EQ(sprite->width, 3);
  EXPECT_EQ(sprite->height, 2);
  EXPECT_EQ(sprite->pivotX, 0.0f);
  EXPECT_EQ(sprite->pivotY, 1.0f);
}

struct RectCase {
  std::string name;
  SpriteRect rect;
};

TEST(SpriteFactory, RectanglesOutsideTheTextureMakeNoSprite) {
  // In a 4 by 4 texture, x 1 plus width 4 ends at 5, one past the edge. In the last case x plus
  // width exceeds the largest int, so a bounds check that adds them as int would overflow.
  const RectCase cases[] = {
      {"empty", {0, 0, 0, 4}},
      {"negative corner", {-1, 0, 2, 2}},
      {"one pixel too wide", {1, 0, 4, 4}},
      {"one pixel too high", {0, 1, 4, 4}},
      {"overflowing corner", {2147483647, 0, 1, 1}},
  };
  const auto texture = textureOf(4, 4);
  for (const RectCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(makeSprite(texture, c.rect), nullptr);
  }
  EXPECT_EQ(makeSprite(nullptr, {0, 0, 1, 1}), nullptr);
}

}  // namespace
}  // namespace esc
