#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

// FreeType's handle types, declared here so that users of the text headers
// need no FreeType include path.
struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace esc {

// One glyph at one size, in pixels. The ink box is the tight box around the
// glyph's outline, relative to the pen on the baseline, y up.
struct GlyphMetrics {
  unsigned index = 0;  // the glyph in the face, for kerning
  float advance = 0;
  bool hasInk = false;
  float inkLeft = 0, inkBottom = 0, inkRight = 0, inkTop = 0;
};

// Vertical metrics of the face at one size, in pixels, y up.
struct FaceMetrics {
  float ascender = 0;
  float descender = 0;  // below the baseline, so negative
  float lineHeight = 0;
};

// A FreeType face with its glyph metrics cached per code point and size. Sizes
// are pixels in 26.6 fixed point. When the face cannot be opened every glyph is
// approximated as 0.6 em wide so that text still lays out.
class GlyphCache {
public:
  explicit GlyphCache(const std::string& fontPath);
  ~GlyphCache();
  GlyphCache(const GlyphCache&) = delete;
  GlyphCache& operator=(const GlyphCache&) = delete;

  bool loaded() const { return face_ != nullptr; }

  GlyphMetrics glyph(char32_t codepoint, long size26);
  float kerning(const GlyphMetrics& left, const GlyphMetrics& right, long size26) const;
  FaceMetrics faceMetrics(long size26) const;

private:
  GlyphMetrics load(char32_t codepoint, long size26);
  float scale(long fontUnits, long size26) const;

  FT_LibraryRec_* library_ = nullptr;
  FT_FaceRec_* face_ = nullptr;
  long faceSize26_ = 0;  // the size last set on the face
  std::unordered_map<std::uint64_t, GlyphMetrics> cache_;
};

}  // namespace esc
