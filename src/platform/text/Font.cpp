/*
 * Turns rich text into line widths, ink boxes and placed glyphs, using metrics from a glyph cache.
 * Each public operation first converts the size to 26.6 fixed point and gives up on one that does
 * not fit. Measuring and ink bounds share one walk over the text; laying out for drawing has its
 * own, which adds colours and wrapping. Both walks treat newlines, control characters, sprites and
 * kerning alike, and must be changed together, or unwrapped text would be drawn at another size
 * than it was measured.
 */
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
  // Written as a negated range so that NaN, which fails both comparisons, is refused too. A size
  // of 12.5 gives 800; 0.005 gives 0.32, rounds to 0 and is refused below.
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
  // With ascender 30, descender -8 and em 32 the bottom is (30 - 8 - 32) / 2 = -5 and the top 27,
  // which leaves 3 pixels free on either side.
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
  // Separates text with only tags, which has no lines, from text such as "a\n", which has two, the
  // second of width 0.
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
    // Colour tags leave `previous` alone, so kerning carries on across a change of colour.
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
      // Other control characters, tabs included, take no room and do not interrupt kerning.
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
  // The path is read once, on the first call; changing the environment variable later has no
  // effect.
  static Font font(defaultPath());
  return font;
}

std::string Font::defaultPath() {
  const char* chosen = std::getenv("ESCAPADE_FONT");
  // A variable that is set but empty counts as unset.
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
  // Needs the finished line count, so it follows the walk: two lines of 40 and 55 pixels at line
  // height 20 give a box of 55 by 40.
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
        // Blanks add nothing to the box, though the pen has still moved past them.
        if (!glyph.hasInk) return;
        const float baseline = -(face.ascender + static_cast<float>(line) * face.lineHeight);
        const float glyphLeft = pen + glyph.inkLeft;
        const float glyphRight = pen + glyph.inkRight;
        const float glyphBottom = baseline + glyph.inkBottom;
        const float glyphTop = baseline + glyph.inkTop;
        // The first inked glyph replaces the starting zeros, which would otherwise pull the box
        // towards the origin.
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
  // Two lines of height 40 put the box's centre at -40; ink from -70 to -10 is centred there too,
  // so its centerY is 0.
  const float boxCenterY = -static_cast<float>(lines) * face.lineHeight / 2;
  return {right - left, top - bottom, (left + right) / 2 - boxCenterX, (bottom + top) / 2 - boxCenterY};
}

namespace {

// The colours of the <color> spans open at a point of the text; deeper spans than it holds
// keep the deepest colour it has.
class ColorStack {
public:
  explicit ColorStack(Color base) { colors_[0] = base; }
  void open(Color color) {
    // The base colour fills one of the 16 places, so 15 nested spans fit. Further ones are only
    // counted, and close() uses up that count first, which keeps each close paired with its own
    // open.
    if (depth_ + 1 < kDepth) colors_[++depth_] = color;
    else ++overflow_;
  }
  void close() {
    if (overflow_ > 0) --overflow_;
    else if (depth_ > 0) --depth_;
  }
  Color top() const { return colors_[depth_]; }

private:
  static constexpr int kDepth = 16;
  Color colors_[kDepth];
  int depth_ = 0;
  int overflow_ = 0;
};

// A little slack, so that a label sized to its own text does not break it.
constexpr float kWrapSlack = 0.5f;

}  // namespace

void Font::layOutLines(std::string_view richText, float fontSize, Color baseColor, float wrapWidth, TextLines& out) {
  out.glyphs.clear();
  out.widths.clear();
  const auto size26 = toSize26(fontSize);
  // The lists are empty by now, but the other fields of `out` keep the values of the previous
  // layout.
  if (!size26) return;
  const FaceMetrics face = glyphs_.faceMetrics(*size26);
  out.lineHeight = face.lineHeight;
  out.ascender = face.ascender;
  out.size26 = *size26;
  const float em = static_cast<float>(*size26) / 64.0f;
  const GlyphMetrics sprite = spriteMetrics(face, em);

  ColorStack colors(baseColor);
  RichTextReader reader(richText);
  RichToken token;
  bool anyVisible = false;
  int line = 0;
  float pen = 0;
  std::size_t lineStart = 0;
  // The last blank of the line: where it starts and the first glyph after it.
  std::size_t breakGlyph = 0;
  float breakWidth = 0;
  float breakPen = 0;
  bool canBreak = false;
  std::optional<GlyphMetrics> previous;

  auto endLine = [&](float width) {
    out.widths.push_back(width);
    ++line;
    pen = 0;
    lineStart = out.glyphs.size();
    canBreak = false;
    previous.reset();
  };
  // Moves what follows the line's last blank to a new line.
  auto wrapIfPast = [&](float right) {
    // A line without a blank to break at runs past the width; words are not split.
    if (wrapWidth <= 0 || right <= wrapWidth + kWrapSlack || !canBreak) return;
    // Say the width is 100 and the last blank starts at 60 and ends at 65. A glyph at pen 95 with
    // advance 10 reaches 105, so the old line gets width 60, a glyph at 65 moves to 0 and the pen
    // goes back to 30.
    const float shift = breakPen;
    const std::size_t moved = breakGlyph;
    out.widths.push_back(breakWidth);
    ++line;
    for (std::size_t i = moved; i < out.glyphs.size(); ++i) {
      out.glyphs[i].line = line;
      out.glyphs[i].x -= shift;
    }
    pen -= shift;
    lineStart = moved;
    // That blank now belongs to the finished line; breaking there again would shift the glyphs
    // twice.
    canBreak = false;
  };
  auto place = [&](char32_t codepoint, int spriteIndex, const GlyphMetrics& metrics) {
    // Wrapping comes first because it changes both the line and the pen stored with the glyph.
    wrapIfPast(pen + metrics.advance);
    out.glyphs.push_back({codepoint, spriteIndex, line, pen, colors.top(), metrics});
    pen += metrics.advance;
  };

  while (reader.next(token)) {
    switch (token.kind) {
      case RichToken::Kind::ColorOpen: colors.open(token.color); continue;
      case RichToken::Kind::ColorClose: colors.close(); continue;
      case RichToken::Kind::Sprite:
        anyVisible = true;
        place(0, token.sprite, sprite);
        previous.reset();
        continue;
      case RichToken::Kind::Text: break;
    }
    anyVisible = true;
    for (std::size_t at = 0; at < token.text.size();) {
      const char32_t codepoint = decodeUtf8(token.text, at);
      if (codepoint == U'\n') {
        endLine(pen);
        continue;
      }
      if (codepoint < 0x20 || codepoint == 0x7F) continue;
      const GlyphMetrics glyph = glyphs_.glyph(codepoint, *size26);
      if (previous) pen += glyphs_.kerning(*previous, glyph, *size26);
      if (codepoint == U' ') {
        // A blank that is the line's first glyph is no place to break, as nothing would stay
        // before it.
        if (out.glyphs.size() > lineStart) {
          canBreak = true;
          breakWidth = pen;
          // One past the current end, because the blank itself is pushed just below.
          breakGlyph = out.glyphs.size() + 1;
          breakPen = pen + glyph.advance;
        }
        // Placed without a wrap check: a blank may hang over the edge, and the line breaks only
        // when something after it does not fit.
        out.glyphs.push_back({codepoint, -1, line, pen, colors.top(), glyph});
        pen += glyph.advance;
      } else {
        place(codepoint, -1, glyph);
      }
      previous = glyph;
    }
  }
  // The last line has no newline to end it. With it, `widths` has an entry for every line number
  // the glyphs carry.
  if (anyVisible) out.widths.push_back(pen);
}

}  // namespace esc
