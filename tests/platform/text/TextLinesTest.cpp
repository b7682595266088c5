/*
 * Checks the glyphs that layOutLines produces: which line each falls on, where it starts, and
 * which colour or sprite it carries. Unwrapped results are held against measure(), because a label
 * sized by one and drawn by the other must agree. The wrapping widths are derived from measure()
 * too, so the cases follow the metrics of the face instead of fixed pixel values.
 */
#include "platform/text/Font.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace esc {
namespace {

constexpr float kSize = 24;

// Rebuilds the text of one line from its glyphs, with "#" for a sprite. The cast to char keeps
// only ASCII intact, so the strings given to it must be ASCII.
std::string lineOf(const TextLines& lines, int line) {
  std::string text;
  for (const PlacedGlyph& glyph : lines.glyphs) {
    if (glyph.line == line) text += glyph.sprite >= 0 ? '#' : static_cast<char>(glyph.codepoint);
  }
  return text;
}

// Unwrapped, the lines are the ones measure() counts, as wide as it says: text is drawn as it
// is measured.
TEST(TextLines, UnwrappedLinesMatchTheMeasure) {
  Font& font = Font::defaultFont();
  for (const char* text : {"Hello", "Press <sprite=3> to jump", "two\nlines here", "<color=red>red</color> and not"}) {
    TextLines lines;
    // A width of 0 turns wrapping off, which leaves newlines as the only breaks.
    font.layOutLines(text, kSize, Color::white(), 0, lines);
    const TextExtent extent = font.measure(text, kSize);
    ASSERT_EQ(static_cast<int>(lines.widths.size()), extent.lines) << text;
    float widest = 0;
    for (float width : lines.widths) widest = std::max(widest, width);
    EXPECT_FLOAT_EQ(widest, extent.width) << text;
    EXPECT_FLOAT_EQ(lines.lineHeight, extent.lineHeight) << text;
  }
}

TEST(TextLines, WrappingBreaksAfterTheLastBlankThatFits) {
  Font& font = Font::defaultFont();
  const float one = font.measure("alpha beta", kSize).width;
  struct Case {
    const char* text;
    float width;
    std::vector<std::string> lines;
  };
  // The blank at a break stays on the line it ends, hence "alpha beta " with its trailing blank. A
  // newline leaves no glyph, hence "alpha" alone in the last case. Two pixels less than the width
  // of "alpha beta" are enough to push beta onto the next line.
  const Case cases[] = {
      {"alpha beta gamma", one + 2, {"alpha beta ", "gamma"}},
      {"alpha beta gamma", one - 2, {"alpha ", "beta ", "gamma"}},
      {"alphabetagamma", 10, {"alphabetagamma"}},  // a word longer than the line stays whole
      {"alpha beta", one, {"alpha beta"}},         // a label sized to its text keeps one line
      {"alpha\nbeta gamma", one - 2, {"alpha", "beta ", "gamma"}},
  };
  for (const Case& c : cases) {
    TextLines lines;
    font.layOutLines(c.text, kSize, Color::white(), c.width, lines);
    // Stops the test on a mismatch, since the loop below indexes widths by the expected line
    // count.
    ASSERT_EQ(lines.widths.size(), c.lines.size()) << c.text << " in " << c.width;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      EXPECT_EQ(lineOf(lines, static_cast<int>(i)), c.lines[i]) << c.text;
      // A line may exceed the wrap width by its trailing blank or by a word that cannot be broken,
      // so the limit is the larger of the wrap width and the line's own measured width.
      EXPECT_LE(lines.widths[i], std::max(c.width, font.measure(c.lines[i], kSize).width) + 0.5f) << c.text;
    }
    // A wrapped line starts again at the left edge.
    for (const PlacedGlyph& glyph : lines.glyphs) EXPECT_GE(glyph.x, 0) << c.text;
  }
}

TEST(TextLines, ColourSpansAndSpritesAreCarriedToTheGlyphs) {
  TextLines lines;
  Font::defaultFont().layOutLines("a<color=red>b<color=#0000FF>c</color>d</color>e<sprite=4>", kSize, Color::white(),
                                  0, lines);
  ASSERT_EQ(lines.glyphs.size(), 6u);
  // One colour each for a, b, c, d, e and the sprite. The d is red again because the first closing
  // tag ends only the blue span.
  const Color expected[] = {Color::white(), Color::red(), Color::blue(), Color::red(), Color::white(), Color::white()};
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(lines.glyphs[i].color, expected[i]) << i;
  EXPECT_EQ(lines.glyphs[5].sprite, 4);
  EXPECT_FLOAT_EQ(lines.glyphs[5].metrics.advance, kSize) << "a sprite is one em";
}

}  // namespace
}  // namespace esc
