#include "platform/text/Font.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "platform/text/RichTextReader.h"
#include "platform/text/Utf8.h"

namespace esc {

namespace {

constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// FreeType keeps pixel sizes in 16 bits.
constexpr float kMaxFontSize = 65535;

std::optional<long> toSize26(float fontSize) {
  if (!(fontSize > 0 && fontSize <= kMaxFontSize)) return std::nullopt;
  const long size26 = std::lround(fontSize * 64.0f);
  if (size26 <= 0) return std::nullopt;
  return size26;
}

// A sprite fills one em, centred between the face's ascender and descender.
GlyphMetrics spriteMetrics(const FaceMetrics& face, float em) {
  GlyphMetrics metrics;
  metrics.advance = em;
  metrics.hasInk = true;
  metrics.inkRight = em;
  metrics.inkBottom = (face.ascender + face.descender - em) / 2;
  metrics.inkTop = metrics.inkBottom + em;
  return metrics;
}

// Walks the visible text line by line: onGlyph(penX, line, metrics) for each
// glyph and sprite, onLineEnd(penX) at the end of every line.
template <typename OnGlyph, typename OnLineEnd>
void layOut(GlyphCache& glyphs, std::string_view richText, long size26, OnGlyph onGlyph,
            OnLineEnd onLineEnd) {
  const float em = static_cast<float>(size26) / 64.0f;
  const GlyphMetrics sprite = spriteMetrics(glyphs.faceMetrics(size26), em);
  RichTextReader reader(richText);
  RichToken token;
  bool anyVisible = false;
  int line = 0;
  float pen = 0;
  std::optional<GlyphMetrics> previous;  // for kerning; none after a break or sprite

  while (reader.next(token)) {
    if (token.kind == RichToken::Kind::Sprite) {
      anyVisible = true;
      onGlyph(pen, line, sprite);
      pen += sprite.advance;
      previous.reset();
      continue;
    }
    if (token.kind != RichToken::Kind::Text) continue;
    anyVisible = true;
    for (std::size_t at = 0; at < token.text.size();) {
      const char32_t codepoint = decodeUtf8(token.text, at);
      if (codepoint == U'\n') {
        onLineEnd(pen);
        ++line;
        pen = 0;
        previous.reset();
        continue;
      }
      if (codepoint < 0x20 || codepoint == 0x7F) continue;
      const GlyphMetrics glyph = glyphs.glyph(codepoint, size26);
      if (previous) pen += glyphs.kerning(*previous, glyph, size26);
      onGlyph(pen, line, glyph);
      pen += glyph.advance;
      previous = glyph;
    }
  }
  if (anyVisible) onLineEnd(pen);
}

}  // namespace

Font& Font::defaultFont() {
  static Font font(defaultPath());
  return font;
}

std::string Font::defaultPath() {
  const char* chosen = std::getenv("ESCAPADE_FONT");
  return chosen && *chosen ? chosen : kDefaultFontPath;
}

Font::Font(const std::string& path) : glyphs_(path) {}

TextExtent Font::measure(std::string_view richText, float fontSize) {
  const auto size26 = toSize26(fontSize);
  if (!size26) return {};
  TextExtent extent;
  layOut(
      glyphs_, richText, *size26, [](float, int, const GlyphMetrics&) {},
      [&](float lineWidth) {
        extent.width = std::max(extent.width, lineWidth);
        ++extent.lines;
      });
  extent.lineHeight = glyphs_.faceMetrics(*size26).lineHeight;
  extent.height = static_cast<float>(extent.lines) * extent.lineHeight;
  return extent;
}

TextBounds Font::inkBounds(std::string_view richText, float fontSize) {
  const auto size26 = toSize26(fontSize);
  if (!size26) return {};
  const FaceMetrics face = glyphs_.faceMetrics(*size26);
  bool anyInk = false;
  float left = 0, right = 0, bottom = 0, top = 0;
  float width = 0;
  int lines = 0;
  // The extent box has its top edge at y = 0, so line n's baseline sits below it.
  layOut(
      glyphs_, richText, *size26,
      [&](float pen, int line, const GlyphMetrics& glyph) {
        if (!glyph.hasInk) return;
        const float baseline = -(face.ascender + static_cast<float>(line) * face.lineHeight);
        const float glyphLeft = pen + glyph.inkLeft;
        const float glyphRight = pen + glyph.inkRight;
        const float glyphBottom = baseline + glyph.inkBottom;
        const float glyphTop = baseline + glyph.inkTop;
        left = anyInk ? std::min(left, glyphLeft) : glyphLeft;
        right = anyInk ? std::max(right, glyphRight) : glyphRight;
        bottom = anyInk ? std::min(bottom, glyphBottom) : glyphBottom;
        top = anyInk ? std::max(top, glyphTop) : glyphTop;
        anyInk = true;
      },
      [&](float lineWidth) {
        width = std::max(width, lineWidth);
        ++lines;
      });
  if (!anyInk) return {};
  const float boxCenterX = width / 2;
  const float boxCenterY = -static_cast<float>(lines) * face.lineHeight / 2;
  return {right - left, top - bottom, (left + right) / 2 - boxCenterX, (bottom + top) / 2 - boxCenterY};
}

}  // namespace esc
