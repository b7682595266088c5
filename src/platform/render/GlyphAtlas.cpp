/*
 * Rasterises glyphs on first request and caches them by glyph index and size in one texture,
 * filled row by row. A miss goes through FreeType, is uploaded at the row cursor and remembered
 * with its texture coordinates. Once the texture runs out, new glyphs give null until the next
 * beginFrame() wipes it, while those already cached are still found. Creating, filling and
 * destroying the atlas need a current OpenGL context.
 */
#include "platform/render/GlyphAtlas.h"

#include "platform/text/Font.h"

#include <algorithm>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace esc {

namespace {

constexpr int padding = 1;

}  // namespace

GlyphAtlas::GlyphAtlas() {
  if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
  FT_Face face = nullptr;
  if (library_ && FT_New_Face(library_, Font::defaultPath().c_str(), 0, &face) == 0) face_ = face;
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  zeros_.assign(static_cast<std::size_t>(side) * side, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, side, side, 0, GL_RED, GL_UNSIGNED_BYTE, zeros_.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GlyphAtlas::~GlyphAtlas() {
  glDeleteTextures(1, &texture_);
  if (face_) FT_Done_Face(face_);
  if (library_) FT_Done_FreeType(library_);
}

void GlyphAtlas::beginFrame() {
  // Clearing waits for a frame's start because it voids the Glyph pointers and texture coordinates
  // handed out before.
  if (full_) clear();
}

void GlyphAtlas::clear() {
  glyphs_.clear();
  rowX_ = rowY_ = rowHeight_ = 0;
  full_ = false;
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, side, side, GL_RED, GL_UNSIGNED_BYTE, zeros_.data());
}

unsigned GlyphAtlas::glyphIndex(char32_t codepoint) const { return face_ ? FT_Get_Char_Index(face_, codepoint) : 0; }

const GlyphAtlas::Glyph* GlyphAtlas::glyph(unsigned glyphIndex, long size26) {
  const std::uint64_t key = (static_cast<std::uint64_t>(size26) << 32) | glyphIndex;
  if (const auto found = glyphs_.find(key); found != glyphs_.end()) return &found->second;
  if (!face_ || full_) return nullptr;
  if (size26 != faceSize26_) {
    // At 72 dpi a point equals a pixel, so the size passes through unchanged: a size26 of 1024 is
    // 16 pixels.
    if (FT_Set_Char_Size(face_, 0, size26, 72, 72) != 0) return nullptr;
    faceSize26_ = size26;
  }
  // Light hinting moves outlines only up and down, so the unhinted advances that place the
  // glyphs still fit them.
  if (FT_Load_Glyph(face_, glyphIndex, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return nullptr;
  const FT_GlyphSlot slot = face_->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  Glyph glyph;
  const int width = static_cast<int>(bitmap.width);
  const int height = static_cast<int>(bitmap.rows);
  if (width > 0 && height > 0) {
    // A glyph over 1023 pixels cannot fit even an empty texture; it is refused without setting
    // full_, so smaller ones still go in.
    if (width + padding > side || height + padding > side) return nullptr;
    // With rowX_ at 1015, a glyph 10 wide would need 1026 columns, so it starts a new row.
    if (rowX_ + width + padding > side) {
      rowX_ = 0;
      rowY_ += rowHeight_ + padding;
      rowHeight_ = 0;
    }
    if (rowY_ + height + padding > side) {
      full_ = true;
      return nullptr;
    }
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The pitch counts bytes from row to row, which are pixels at one byte each, and it may exceed
    // the width.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, bitmap.pitch);
    glTexSubImage2D(GL_TEXTURE_2D, 0, rowX_, rowY_, width, height, GL_RED, GL_UNSIGNED_BYTE, bitmap.buffer);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glyph.ink = true;
    glyph.width = width;
    glyph.height = height;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    // The bitmap's first row is its top; v0 is the glyph's bottom.
    glyph.u0 = static_cast<float>(rowX_) / side;
    glyph.u1 = static_cast<float>(rowX_ + width) / side;
    glyph.v0 = static_cast<float>(rowY_ + height) / side;
    glyph.v1 = static_cast<float>(rowY_) / side;
    rowX_ += width + padding;
    rowHeight_ = std::max(rowHeight_, height);
  }
  // Glyphs without ink, such as a space, are cached too. Map elements do not move on rehashing, so
  // returned pointers hold until clear().
  return &glyphs_.emplace(key, glyph).first->second;
}

}  // namespace esc
