/*
 * Turns the interface elements of a snapshot into one vertex list, one index list and a list of
 * draw commands, then hands them to OpenGL together. draw() walks the elements in order, and each
 * sets its clip before addImage or addLabel finds textures and appends quads to geometry_. A
 * command is a run of indices that share a texture and a clip, so useTexture and useClip must come
 * before the geometry they apply to. Sprite textures are kept between frames, while geometry and
 * commands are rebuilt by each draw that has something to show.
 */
#include "platform/render/UiRenderer.h"

#include "platform/render/Shaders.h"
#include "platform/render/SpritePainter.h"

#include <cmath>
#include <cstddef>

namespace esc {

namespace {

// The off-diagonal parts are zero while the rectangle's sides run along the screen's, so scaling
// or a half turn does not count as turned.
bool turned(const glm::mat2& axes) { return std::abs(axes[0].y) > 1e-4f || std::abs(axes[1].x) > 1e-4f; }

}  // namespace

UiRenderer::UiRenderer(const RenderReport& report) : program_("interface", shaders::uiVertex, shaders::uiFragment, report) {
  glGenVertexArrays(1, &vertexArray_);
  glBindVertexArray(vertexArray_);
  glGenBuffers(2, buffers_);
  glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
  const auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
  // Each attribute reads consecutive floats from its first member on, so the order inside UiVertex
  // matters: location 5 takes halfX, halfY and radius in one go.
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), at(offsetof(UiVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), at(offsetof(UiVertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), at(offsetof(UiVertex, r)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(UiVertex), at(offsetof(UiVertex, coverage)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), at(offsetof(UiVertex, localX)));
  glEnableVertexAttribArray(5);
  glVertexAttribPointer(5, 3, GL_FLOAT, GL_FALSE, sizeof(UiVertex), at(offsetof(UiVertex, halfX)));
  glBindVertexArray(0);
  // One white pixel lets an element without a picture go through the same path as the others;
  // viewOf falls back to it.
  Texture white;
  white.width = white.height = 1;
  white.rgba = {255, 255, 255, 255};
  white_ = upload(white).id;
}

// Needs the GL context still current. Names painted as nothing hold id 0, which glDeleteTextures
// ignores.
UiRenderer::~UiRenderer() {
  glDeleteVertexArrays(1, &vertexArray_);
  glDeleteBuffers(2, buffers_);
  glDeleteTextures(1, &white_);
  for (auto& [name, texture] : painted_) glDeleteTextures(1, &texture.id);
  for (auto& [key, entry] : decoded_) glDeleteTextures(1, &entry.second.id);
}

// The caller owns the texture returned and must delete it.
UiRenderer::SpriteTexture UiRenderer::upload(const Texture& texture) {
  SpriteTexture made{0, texture.width, texture.height};
  glGenTextures(1, &made.id);
  glBindTexture(GL_TEXTURE_2D, made.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width, texture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               texture.rgba.data());
  // The minifying filter reads the smaller levels; without them the texture would be incomplete.
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return made;
}

// Finds the texture and the part of it to show, uploading at first use. Whatever can't be shown
// comes back as the white pixel with `found` false, so callers can draw the result either way.
UiRenderer::SpriteView UiRenderer::viewOf(const Sprite& sprite) {
  SpriteView view{white_, {}, 1, 1, false};
  if (!sprite) return view;
  SpriteTexture texture;
  int x = 0, y = 0, width = 0, height = 0;
  if (const std::shared_ptr<const Texture>& pixels = sprite->texture) {
    auto found = decoded_.find(pixels.get());
    // The key is a bare address, which a new picture may get after an old one is freed. The weak
    // pointer tells them apart: once expired it locks to null and the entry is replaced.
    if (found == decoded_.end() || found->second.first.lock() != pixels) {
      if (found != decoded_.end()) glDeleteTextures(1, &found->second.second.id);
      // Decoded pictures have straight alpha; the interface blends premultiplied colour.
      Texture premultiplied = *pixels;
      // A channel of 200 at alpha 128 becomes 200 * 128 / 255 = 100. Doing this before the upload
      // also keeps hidden colours of transparent pixels out of the filtering.
      for (std::size_t i = 0; i + 3 < premultiplied.rgba.size(); i += 4) {
        const unsigned a = premultiplied.rgba[i + 3];
        for (std::size_t c = 0; c < 3; ++c) premultiplied.rgba[i + c] = static_cast<std::uint8_t>(premultiplied.rgba[i + c] * a / 255);
      }
      found = decoded_.insert_or_assign(pixels.get(), std::make_pair(std::weak_ptr<const Texture>(pixels), upload(premultiplied))).first;
    }
    texture = found->second.second;
    x = sprite->x;
    y = sprite->y;
    width = sprite->width;
    height = sprite->height;
  } else {
    auto found = painted_.find(sprite->name);
    if (found == painted_.end()) {
      const std::optional<Texture> painted = paintSprite(sprite->name);
      // A failed painting is stored too, with id 0, so the name is not tried again on every frame.
      found = painted_.emplace(sprite->name, painted ? upload(*painted) : SpriteTexture{}).first;
    }
    texture = found->second;
    width = texture.width;
    height = texture.height;
  }
  // An empty sprite would also divide by zero in the aspect below.
  if (!texture.id || width <= 0 || height <= 0) return view;
  const float w = static_cast<float>(texture.width);
  const float h = static_cast<float>(texture.height);
  view.texture = texture.id;
  // Rows count downwards from v = 0, so the bottom edge has the larger v: a sprite at y 16, 32
  // high, in a texture 64 high gets v0 = 0.75 and v1 = 0.25.
  view.uv = {static_cast<float>(x) / w, static_cast<float>(y + height) / h, static_cast<float>(x + width) / w,
             static_cast<float>(y) / h};
  view.aspect = static_cast<float>(width) / static_cast<float>(height);
  view.height = height;
  view.found = true;
  return view;
}

void UiRenderer::useTexture(GLuint texture) {
  if (texture == currentTexture_) return;
  closeCommand();
  currentTexture_ = texture;
}

// Widens the clip to whole pixels, so 10.3 to 20.2 becomes 10 to 21, a width of 11. Bounds that
// cross give a size of 0, as glScissor rejects negative sizes.
void UiRenderer::useClip(const UiDrawSnapshot& element) {
  Clip clip;
  if (element.clipped) {
    const glm::ivec2 low(glm::floor(element.clipMin));
    const glm::ivec2 high(glm::ceil(element.clipMax));
    clip = {true, low.x, low.y, std::max(0, high.x - low.x), std::max(0, high.y - low.y)};
  }
  if (clip == currentClip_) return;
  closeCommand();
  currentClip_ = clip;
}

// Must run while the current texture and clip are still those of the run being closed. With
// commandStart_ at 12 and 30 indices in the list, it records 18 indices from 12; an empty run
// records nothing.
void UiRenderer::closeCommand() {
  const auto end = static_cast<std::uint32_t>(geometry_.indices.size());
  if (end > commandStart_ && currentTexture_) {
    commands_.push_back({currentTexture_, currentClip_, commandStart_, end - commandStart_});
  }
  commandStart_ = end;
}

void UiRenderer::addImage(const UiDrawSnapshot& image) {
  const SpriteView view = viewOf(image.sprite);
  const UiRect& rect = image.rect;
  glm::vec2 low = rect.min;
  glm::vec2 high = rect.max;
  if (image.preserveAspect && view.found) {
    // As large as fits, centred.
    const glm::vec2 size = high - low;
    // A square picture in a 200 by 100 rectangle has 2 > 1, so the height decides: it becomes 100
    // by 100 and moves 50 to the right.
    const glm::vec2 fitted = size.x / size.y > view.aspect ? glm::vec2(size.y * view.aspect, size.y)
                                                           : glm::vec2(size.x, size.x / view.aspect);
    low += (size - fitted) * 0.5f;
    high = low + fitted;
  }
  useTexture(view.texture);
  const UiColor color{image.color.r, image.color.g, image.color.b, image.color.a};
  geometry_.roundCorners(rect, low, high, image.cornerRadius);
  if (image.type == ImageType::filled) {
    geometry_.addFilled(rect, low, high, view.uv, color, image.fillMethod, image.fillOrigin, image.fillClockwise,
                        image.fillAmount);
  } else {
    geometry_.addQuad(rect, low, high, view.uv, color, 0);
  }
  // Rounding stays set in geometry_ until changed, and would otherwise carry over to the glyphs of
  // a label that follows.
  geometry_.roundNone();
}

// Lays the text out in the rectangle's units, but fetches each glyph's picture at the size it has
// on the screen, so that text is not stretched.
void UiRenderer::addLabel(const RenderSnapshot& snapshot, const UiDrawSnapshot& label) {
  const std::string_view text = snapshot.textOf(label);
  const UiRect& rect = label.rect;
  const float pixelsPerUnit = rect.pixelsPerUnit();
  // Written as a negation so that a NaN scale returns as well; the scale is divided by below.
  if (text.empty() || !(pixelsPerUnit > 0)) return;
  const LayoutPadding& pad = label.padding;
  const glm::vec2 low = rect.min + glm::vec2(pad.left, pad.bottom);
  const glm::vec2 size = rect.size() - glm::vec2(pad.left + pad.right, pad.top + pad.bottom);
  Font::defaultFont().layOutLines(text, label.fontSize, Color::white(), label.wordWrap ? size.x : 0, lines_);
  if (lines_.widths.empty()) return;
  // The size in 64ths of a pixel: 18 units at 1.5 pixels per unit are 27 pixels, or 1728.
  const long raster26 = std::lround(label.fontSize * pixelsPerUnit * 64);
  if (raster26 <= 0 || raster26 > 65535L * 64) return;
  const float block = static_cast<float>(lines_.widths.size()) * lines_.lineHeight;
  // The share divides the spare height: in a height of 100, a block of 40 with a share of 0.5
  // starts 30 below the top edge.
  const float top = low.y + size.y - (size.y - block) * verticalShare(label.alignment);
  // Glyph pictures are already measured in pixels, so the scale is taken out of the axes and the
  // turn remains.
  const glm::mat2 turn = rect.axes * (1 / pixelsPerUnit);
  const bool snap = !turned(rect.axes);
  const SpriteView sheet = viewOf(label.sprite);
  const float em = static_cast<float>(lines_.size26) / 64;
  // The shadow first, every glyph in its colour; then the text itself.
  const bool shadowed = label.shadowColor.a > 0;
  // Two passes over the whole text, so that no glyph's shadow falls on top of a neighbour already
  // drawn.
  for (int pass = shadowed ? 0 : 1; pass < 2; ++pass) {
    const bool shadow = pass == 0;
    const glm::vec2 offset = shadow ? label.shadowOffset : glm::vec2(0);
    for (const PlacedGlyph& glyph : lines_.glyphs) {
      const float width = lines_.widths[static_cast<std::size_t>(glyph.line)];
      const float lineX = low.x + (size.x - width) * horizontalShare(label.alignment);
      const float baseline = top - lines_.ascender - static_cast<float>(glyph.line) * lines_.lineHeight;
      const glm::vec2 pen = glm::vec2(lineX + glyph.x, baseline) + offset;
      const Color& c = glyph.color;
      const UiColor color = shadow ? UiColor{label.shadowColor.r, label.shadowColor.g, label.shadowColor.b,
                                             label.shadowColor.a * c.a}
                                   : UiColor{c.r * label.color.r, c.g * label.color.g, c.b * label.color.b,
                                             c.a * label.color.a};
      if (glyph.sprite >= 0) {
        // Picture N of the sheet: the square N heights from its left edge.
        if (!sheet.found || static_cast<float>(glyph.sprite + 1) > sheet.aspect + 1e-3f) continue;
        // The aspect is the number of squares in the sheet: at 128 by 32 it is 4, and picture 1
        // spans a quarter to a half of the width.
        const float du = (sheet.uv.u1 - sheet.uv.u0) / sheet.aspect;
        const UvBox cell{sheet.uv.u0 + du * static_cast<float>(glyph.sprite), sheet.uv.v0,
                         sheet.uv.u0 + du * static_cast<float>(glyph.sprite + 1), sheet.uv.v1};
        useTexture(sheet.texture);
        const glm::vec2 corner = pen + glm::vec2(glyph.metrics.inkLeft, glyph.metrics.inkBottom);
        // An inline picture keeps its own colours and takes only the label's alpha; its shadow is
        // tinted like any other.
        geometry_.addQuad(rect, corner, corner + glm::vec2(em), cell,
                          shadow ? color : UiColor{1, 1, 1, label.color.a}, 0);
        continue;
      }
      if (!glyph.metrics.hasInk) continue;
      const GlyphAtlas::Glyph* picture = atlas_.glyph(glyph.metrics.index, raster26);
      if (!picture || !picture->ink) continue;
      glm::vec2 origin = rect.toScreen(pen);
      // Rounding the origin rather than each corner keeps the picture's size exact, so its texels
      // fall on whole pixels.
      if (snap) origin = glm::round(origin);
      const auto corner = [&](float x, float y) { return origin + turn * glm::vec2(x, y); };
      const float left = static_cast<float>(picture->left);
      const float right = left + static_cast<float>(picture->width);
      const float upper = static_cast<float>(picture->top);
      const float lower = upper - static_cast<float>(picture->height);
      const glm::vec2 corners[4] = {corner(left, lower), corner(right, lower), corner(right, upper),
                                    corner(left, upper)};
      useTexture(atlas_.texture());
      geometry_.addQuad(corners, {picture->u0, picture->v0, picture->u1, picture->v1}, color, 1);
    }
  }
}

// Depth testing and face culling are left off afterwards, so a later pass that needs them must
// enable them again.
void UiRenderer::draw(const RenderSnapshot& snapshot, int width, int height) {
  if (!program_.ok() || snapshot.ui.empty()) return;
  // Frees the textures of pictures that no longer exist; decoded_ does not keep them alive itself.
  std::erase_if(decoded_, [](auto& entry) {
    if (!entry.second.first.expired()) return false;
    glDeleteTextures(1, &entry.second.second.id);
    return true;
  });
  atlas_.beginFrame();
  geometry_.clear();
  commands_.clear();
  currentTexture_ = 0;
  currentClip_ = {};
  commandStart_ = 0;
  for (const UiDrawSnapshot& element : snapshot.ui) {
    if (!(element.color.a > 0)) continue;
    useClip(element);
    if (element.kind == UiDrawSnapshot::Kind::image) {
      addImage(element);
    } else {
      addLabel(snapshot, element);
    }
  }
  // No change of texture or clip follows the last run, so it has to be closed here.
  closeCommand();
  if (commands_.empty()) return;

  // The element buffer binding belongs to the vertex array, so this comes before the buffers are
  // bound.
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry_.vertices.size() * sizeof(UiVertex)),
               geometry_.vertices.data(), GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry_.indices.size() * sizeof(std::uint32_t)),
               geometry_.indices.data(), GL_STREAM_DRAW);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // The source factor is one because colour reaches the blend already multiplied by alpha.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_.id());
  glUniform2f(program_.uniform("uScreen"), static_cast<float>(width), static_cast<float>(height));
  glUniform1i(program_.uniform("uTexture"), 0);
  glActiveTexture(GL_TEXTURE0);
  for (const Command& command : commands_) {
    if (command.clip.on) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(command.clip.x, command.clip.y, command.clip.width, command.clip.height);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, command.texture);
    // The last argument is an offset in bytes: a first index of 12 starts at byte 48.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<std::size_t>(command.firstIndex) * sizeof(std::uint32_t)));
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

}  // namespace esc
