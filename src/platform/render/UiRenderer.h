#pragma once

#include "platform/graphics/RenderSnapshot.h"
#include "platform/render/GlProgram.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/UiGeometry.h"
#include "platform/text/Font.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

namespace esc {

// Draws the snapshot's interface over the finished picture, back to front: images (colour,
// sprite, filled bars and pies) and labels (glyphs from the atlas, inline sprites from the
// label's sheet, lines aligned and wrapped in the rectangle). Sprites come from their own
// texture, or are painted by name at first use; one that is neither is drawn as its colour.
class UiRenderer {
public:
  explicit UiRenderer(const RenderReport& report);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  bool ok() const { return program_.ok(); }
  // Into the framebuffer bound now, of `width` by `height` pixels.
  void draw(const RenderSnapshot& snapshot, int width, int height);

private:
  struct SpriteTexture {
    GLuint id = 0;
    int width = 0;
    int height = 0;
  };
  // A sprite's texture and the part of it the sprite shows.
  struct SpriteView {
    GLuint texture = 0;
    UvBox uv;
    float aspect = 1;  // width over height
    int height = 0;    // in pixels
    bool found = false;
  };
  struct Clip {
    bool on = false;
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const Clip&, const Clip&) = default;
  };
  struct Command {
    GLuint texture;
    Clip clip;
    std::uint32_t firstIndex;
    std::uint32_t indexCount;
  };

  SpriteView viewOf(const Sprite& sprite);
  SpriteTexture upload(const Texture& texture);
  void addImage(const UiDrawSnapshot& image);
  void addLabel(const RenderSnapshot& snapshot, const UiDrawSnapshot& label);
  void useTexture(GLuint texture);
  void useClip(const UiDrawSnapshot& element);
  void closeCommand();

  GlProgram program_;
  GLuint vertexArray_ = 0;
  GLuint buffers_[2] = {0, 0};
  GLuint white_ = 0;
  GlyphAtlas atlas_;
  std::map<std::string, SpriteTexture, std::less<>> painted_;  // by sprite name; id 0: none painted
  std::unordered_map<const Texture*, std::pair<std::weak_ptr<const Texture>, SpriteTexture>> decoded_;
  UiGeometry geometry_;
  std::vector<Command> commands_;
  GLuint currentTexture_ = 0;
  Clip currentClip_;
  std::uint32_t commandStart_ = 0;
  TextLines lines_;
};

}  // namespace esc
