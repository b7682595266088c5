#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/render/Gl.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace esc {

// Glyphs rasterised by FreeType from the face that measures the labels, packed in rows into
// one single-channel texture.
class GlyphAtlas {
public:
  // A glyph's picture: its place in the texture and its offset from the pen in pixels (y up).
  struct Glyph {
    bool ink = false;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    int left = 0, top = 0;
    int width = 0, height = 0;
  };

  GlyphAtlas();
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // Starts a frame; an atlas that filled up during the last one starts empty again.
  void beginFrame();
  // The glyph at `size26` pixels (26.6 fixed point), rasterised on first use; null when the
  // face is missing or the atlas is full for this frame.
  const Glyph* glyph(unsigned glyphIndex, long size26);
  unsigned glyphIndex(char32_t codepoint) const;
  GLuint texture() const { return texture_; }

private:
  static constexpr int side = 1024;

  void clear();

  FT_LibraryRec_* library_ = nullptr;
  FT_FaceRec_* face_ = nullptr;
  long faceSize26_ = 0;
  GLuint texture_ = 0;
  std::unordered_map<std::uint64_t, Glyph> glyphs_;
  int rowX_ = 0, rowY_ = 0, rowHeight_ = 0;
  bool full_ = false;
  std::vector<std::uint8_t> zeros_;
};

}  // namespace esc
