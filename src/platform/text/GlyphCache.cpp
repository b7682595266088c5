/*
 * Supplies advances, ink boxes, kerning and vertical metrics from a FreeType face, or fixed
 * proportions of the em when no usable face was opened. Glyph lookups go through the cache and
 * load an outline only on a miss, which may change the size set on the face. Kerning and vertical
 * metrics are scaled from font units instead, so they do not depend on that size or on the order
 * of calls.
 */
#include "platform/text/GlyphCache.h"

#include <algorithm>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BBOX_H

namespace esc {

namespace {

// Animated font sizes would otherwise grow the cache without end.
constexpr std::size_t kMaxCachedGlyphs = 1 << 16;

constexpr long kOnePixel26 = 64;

constexpr float kApproxAdvanceEm = 0.6f;
constexpr float kApproxAscenderEm = 0.9f;
constexpr float kApproxDescenderEm = -0.3f;
constexpr float kApproxInkTopEm = 0.7f;

float fromFixed26(FT_Pos value) { return static_cast<float>(value) / 64.0f; }

// The plain, no-break and ideographic spaces; only the approximation needs this list, as real
// outlines show whether they have ink.
bool isBlank(char32_t codepoint) { return codepoint == U' ' || codepoint == 0xA0 || codepoint == 0x3000; }

GlyphMetrics approximate(char32_t codepoint, long size26) {
  // At 20 pixels a character advances 12 and its ink reaches from the baseline up to 14.
  const float em = fromFixed26(size26);
  GlyphMetrics metrics;
  metrics.advance = kApproxAdvanceEm * em;
  metrics.hasInk = !isBlank(codepoint);
  if (metrics.hasInk) {
    metrics.inkRight = metrics.advance;
    metrics.inkTop = kApproxInkTopEm * em;
  }
  return metrics;
}

}  // namespace

GlyphCache::GlyphCache(const std::string& fontPath) {
  if (FT_Init_FreeType(&library_) != 0) {
    library_ = nullptr;
    return;
  }
  FT_Face face = nullptr;
  if (FT_New_Face(library_, fontPath.c_str(), 0, &face) != 0) return;
  // Measuring relies on outlines scaled to any size; a bitmap-only face cannot do that.
  if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
    FT_Done_Face(face);
    return;
  }
  // Set only after the checks, so a non-null face_ has outlines and a nonzero units_per_EM, by
  // which scale() divides.
  face_ = face;
}

GlyphCache::~GlyphCache() {
  // The face goes first: FT_Done_FreeType also destroys the faces still open in the library.
  if (face_) FT_Done_Face(face_);
  if (library_) FT_Done_FreeType(library_);
}

GlyphMetrics GlyphCache::glyph(char32_t codepoint, long size26) {
  // The size fills the upper 32 bits and the code point the lower, so one character at two sizes
  // has two entries.
  const std::uint64_t key = (static_cast<std::uint64_t>(size26) << 32) | codepoint;
  if (const auto found = cache_.find(key); found != cache_.end()) return found->second;
  // Dropping everything is harmless to callers, who hold copies of the metrics and not references.
  if (cache_.size() >= kMaxCachedGlyphs) cache_.clear();
  const GlyphMetrics metrics = face_ ? load(codepoint, size26) : approximate(codepoint, size26);
  cache_.emplace(key, metrics);
  return metrics;
}

float GlyphCache::kerning(const GlyphMetrics& left, const GlyphMetrics& right, long size26) const {
  if (!face_ || !FT_HAS_KERNING(face_)) return 0;
  FT_Vector delta{};
  if (FT_Get_Kerning(face_, left.index, right.index, FT_KERNING_UNSCALED, &delta) != 0) return 0;
  return scale(delta.x, size26);
}

FaceMetrics GlyphCache::faceMetrics(long size26) const {
  if (!face_) {
    const float em = fromFixed26(size26);
    // The line height is the distance from ascender to descender, 1.2 em: 24 pixels at size 20.
    return {kApproxAscenderEm * em, kApproxDescenderEm * em, (kApproxAscenderEm - kApproxDescenderEm) * em};
  }
  return {scale(face_->ascender, size26), scale(face_->descender, size26), scale(face_->height, size26)};
}

GlyphMetrics GlyphCache::load(char32_t codepoint, long size26) {
  // FreeType sets no size below one pixel, so smaller text is the one-pixel glyph scaled down.
  const long loadSize26 = std::max(size26, kOnePixel26);
  if (loadSize26 != faceSize26_) {
    // 72 dpi makes one point one pixel.
    if (FT_Set_Char_Size(face_, 0, loadSize26, 72, 72) != 0) return approximate(codepoint, size26);
    // Recorded only after success, so a size that failed is set again on the next load.
    faceSize26_ = loadSize26;
  }
  GlyphMetrics metrics;
  // A character the face lacks gives index 0, and the face's missing-glyph shape is measured.
  metrics.index = FT_Get_Char_Index(face_, codepoint);
  // Unhinted, so that advances scale smoothly with fractional sizes.
  if (FT_Load_Glyph(face_, metrics.index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) {
    return approximate(codepoint, size26);
  }
  // Half a pixel is 32 in 26.6, loaded at 64 and shrunk by 0.5; from one pixel up the factor is 1.
  const float shrink = static_cast<float>(size26) / static_cast<float>(loadSize26);
  const FT_GlyphSlot slot = face_->glyph;
  // linearHoriAdvance is the unhinted advance in 16.16 fixed point, hence 65536 and not 64.
  metrics.advance = static_cast<float>(slot->linearHoriAdvance) / 65536.0f * shrink;
  // A space has no outline points and keeps its advance with hasInk false.
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE && slot->outline.n_points > 0) {
    FT_BBox box{};
    FT_Outline_Get_BBox(&slot->outline, &box);
    metrics.hasInk = box.xMax > box.xMin && box.yMax > box.yMin;
    metrics.inkLeft = fromFixed26(box.xMin) * shrink;
    metrics.inkBottom = fromFixed26(box.yMin) * shrink;
    metrics.inkRight = fromFixed26(box.xMax) * shrink;
    metrics.inkTop = fromFixed26(box.yMax) * shrink;
  }
  return metrics;
}

float GlyphCache::scale(long fontUnits, long size26) const {
  // In a face of 2048 units per em, 1024 units at 20 pixels are 1024 * 20 / 2048 = 10 pixels.
  // Needs a non-null face_.
  return static_cast<float>(fontUnits) * fromFixed26(size26) / static_cast<float>(face_->units_per_EM);
}

}  // namespace esc
