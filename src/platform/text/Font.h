#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"

#include "platform/text/GlyphCache.h"

namespace esc {

// The laid-out size of a label's text, in pixels.
struct TextExtent {
  float width = 0;  // the widest line
  float height = 0;  // lines × lineHeight
  float lineHeight = 0;
  int lines = 0;  // 0 for text with nothing to show
};

// The tight box around what is drawn (glyph outlines and sprites), in pixels.
// The centre is offset from the centre of the TextExtent box, x right, y up.
struct TextBounds {
  float width = 0;
  float height = 0;
  float centerX = 0;
  float centerY = 0;
};

// A glyph or inline sprite placed for drawing, in the label's units: `x` is the pen on the
// line's baseline from the line's start.
struct PlacedGlyph {
  char32_t codepoint = 0;
  int sprite = -1;  // >= 0: the picture of the label's sprite sheet, one em square
  int line = 0;
  float x = 0;
  Color color;
  GlyphMetrics metrics;
};

// Rich text laid out in lines; the lists keep their room from one layout to the next.
struct TextLines {
  std::vector<PlacedGlyph> glyphs;
  std::vector<float> widths;  // each line's width
  float lineHeight = 0;
  float ascender = 0;
  long size26 = 0;  // the size the glyphs were measured at, 26.6 fixed point
};

// Measures rich text set in one face. Not thread-safe: measuring fills a cache.
class Font {
public:
  // DejaVu Sans, or the file named by ESCAPADE_FONT; opened on first use.
  static Font& defaultFont();
  // Where defaultFont() reads its face, for anything that must draw with the same one.
  static std::string defaultPath();

  // A font that cannot be opened still measures, approximately (see loaded()).
  explicit Font(const std::string& path);

  // False when the face could not be opened and widths are approximated as
  // 0.6 em per character.
  bool loaded() const { return glyphs_.loaded(); }

  // Tags are not measured; a sprite is one em square; lines break at '\n'.
  // Sizes go in 1/64 px steps; one that rounds to 0 or exceeds 65535 px measures as nothing.
  TextExtent measure(std::string_view richText, float fontSize);
  TextBounds inkBounds(std::string_view richText, float fontSize);
  // Lays text out for drawing, as measure() does, with <color> spans over `baseColor`; with
  // `wrapWidth` > 0 a line that would run past it breaks after its last blank.
  void layOutLines(std::string_view richText, float fontSize, Color baseColor, float wrapWidth, TextLines& out);

private:
  GlyphCache glyphs_;
};

}  // namespace esc
