/*
 * Holds Font to what text measuring and ink bounds must satisfy, mostly by comparing one string's
 * result with another's, so few expectations need exact glyph widths. widthOf and inkOf wrap the
 * two calls under test: measure adds up advances and counts lines, while inkBounds gives the size
 * of what is drawn and its centre relative to the text box. Most tests go through the font
 * returned by defaultFont(), whereas those on switching sizes and on a missing face build their
 * own Font. Numbers quoted in font units turn into pixels as size * units / 2048.
 */
#include "platform/text/Font.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace esc {
namespace {

// Pixels per em wherever a test names no other size, so a one-em sprite measures 24.
constexpr float kSize = 24;

TEST(Font, DefaultFontOpensItsFace) { EXPECT_TRUE(Font::defaultFont().loaded()); }

float widthOf(std::string_view text, float size = kSize) { return Font::defaultFont().measure(text, size).width; }

TEST(FontMeasure, HelloHasAPlausibleWidth) {
  // DejaVu Sans is a wide face: "Hello" is about 2.5 em.
  const float width = widthOf("Hello");
  // At 24 px the limits 55 and 66 are about 2.3 and 2.75 em, on either side of the expected 60 px.
  EXPECT_GT(width, 55);
  EXPECT_LT(width, 66);
}

TEST(FontMeasure, LongerOrWiderTextMeasuresWider) {
  // The pair "iii" and "WWW" has equal character counts, so only real glyph widths can tell them
  // apart. "a b" against "a  b" requires that a run of blanks is not collapsed into one.
  const std::pair<std::string_view, std::string_view> narrowerThenWider[] = {
      {"a", "ab"}, {"i", "ii"}, {"iii", "WWW"}, {"Hello", "Hello world"}, {"a b", "a  b"}};
  for (const auto& [narrower, wider] : narrowerThenWider) {
    EXPECT_LT(widthOf(narrower), widthOf(wider)) << '"' << narrower << "\" vs \"" << wider << '"';
  }
}

TEST(FontMeasure, WidthScalesLinearlyWithSize) {
  const float perPixel = widthOf("Hello, world!") / kSize;
  for (const float size : {0.5f, 6.0f, 12.5f, 37.25f, 96.0f, 300.0f}) {
    // Dividing by the size leaves the width per pixel of size, which must stay the same
    // throughout. The tolerance is relative, 0.2 percent, so 0.5 px is held as tightly as 300 px.
    EXPECT_NEAR(widthOf("Hello, world!", size) / size, perPixel, perPixel * 0.002f) << "at " << size << " px";
  }
}

TEST(FontMeasure, FractionalSizesAreNotRounded) {
  // Rounding 24.5 down would make this pair equal, and rounding it up would make the next pair
  // equal, so the two strict comparisons together rule out both.
  EXPECT_GT(widthOf("Hello", 24.5f), widthOf("Hello", 24));
  EXPECT_LT(widthOf("Hello", 24.5f), widthOf("Hello", 25));
}

TEST(FontMeasure, TagsTakeNoSpace) {
  // The comparison is exact, so splitting a text into runs must not change its width even by
  // rounding. In the third pair the one closing tag ends only the inner span, and the red span
  // stays open to the end without costing any width.
  const std::pair<std::string_view, std::string_view> richThenPlain[] = {
      {"<color=red>ab</color>", "ab"},
      {"a<color=#00FF00>V</color>A", "aVA"},  // kerning still applies across the span
      {"<color=red><color=blue>x</color>y", "xy"},
      {"<b>x</b>", "<b>x</b>"},
      {"<color=nonsense>x", "<color=nonsense>x"},
  };
  for (const auto& [rich, plain] : richThenPlain) {
    EXPECT_EQ(widthOf(rich), widthOf(plain)) << rich;
  }
}

// An unrecognised tag is ordinary text: all eight characters of "<b>x</b>" count, not just the x.
TEST(FontMeasure, LiteralTagsTakeSpace) { EXPECT_GT(widthOf("<b>x</b>"), widthOf("x")); }

// Measured apart, A and V have no neighbour to kern against, so their sum is the unkerned width
// that the pair must stay below.
TEST(FontMeasure, KerningTightensPairs) { EXPECT_LT(widthOf("AV"), widthOf("A") + widthOf("V")); }

TEST(FontMeasure, SpriteIsOneEmWide) {
  EXPECT_FLOAT_EQ(widthOf("<sprite=3>"), kSize);
  // The sprite adds exactly one em after a letter, so no kerning applies between the two.
  EXPECT_FLOAT_EQ(widthOf("ab<sprite=3>"), widthOf("ab") + kSize);
  EXPECT_FLOAT_EQ(widthOf("<sprite=0><sprite=1>", 10), 20);
}

TEST(FontMeasure, NothingVisibleMeasuresZero) {
  // Empty text has no lines at all, unlike "\n", which counts as two in LinesBreakAtNewlines. Tags
  // with nothing between them behave like empty text.
  for (const std::string_view text : {"", "<color=red></color>"}) {
    const TextExtent extent = Font::defaultFont().measure(text, kSize);
    EXPECT_EQ(extent.width, 0) << '"' << text << '"';
    EXPECT_EQ(extent.height, 0) << '"' << text << '"';
    EXPECT_EQ(extent.lines, 0) << '"' << text << '"';
  }
}

TEST(FontMeasure, LineHeightComesFromTheFace) {
  // DejaVu Sans: ascender 1901, descender -483, no line gap, 2048 units per em.
  EXPECT_NEAR(Font::defaultFont().measure("x", kSize).lineHeight, kSize * 2384 / 2048, 1e-3);
}

TEST(FontMeasure, LinesBreakAtNewlines) {
  Font& font = Font::defaultFont();
  const float lineHeight = font.measure("x", kSize).lineHeight;
  struct Case {
    std::string_view text;
    int lines;
    std::string_view widest;
  };
  // A newline starts a new line even when nothing follows, so "abcd\nx\n" has three lines and "\n"
  // has two. The width is that of the widest line alone, and for "\n" that is the width of an
  // empty string, 0.
  const Case cases[] = {
      {"ab\ncdef", 2, "cdef"},
      {"abcd\nx\n", 3, "abcd"},
      {"\n", 2, ""},
      {"<color=red>ab\ncd</color>ef", 2, "cdef"},
      {"A\nV", 2, "A"},  // no kerning across the break
  };
  for (const Case& c : cases) {
    const TextExtent extent = font.measure(c.text, kSize);
    EXPECT_EQ(extent.lines, c.lines) << c.text;
    EXPECT_FLOAT_EQ(extent.width, widthOf(c.widest)) << c.text;
    EXPECT_FLOAT_EQ(extent.height, static_cast<float>(c.lines) * lineHeight) << c.text;
  }
}

TEST(FontMeasure, DecodesUtf8) {
  // DejaVu gives e and é the same advance; measuring bytes would give two glyphs.
  EXPECT_FLOAT_EQ(widthOf("\xC3\xA9"), widthOf("e"));
  // The byte FF cannot occur in UTF-8, so it has to measure like U+FFFD, whose encoding is EF BF
  // BD.
  EXPECT_FLOAT_EQ(widthOf("\xFF"), widthOf("\xEF\xBF\xBD"));
  EXPECT_GT(widthOf("\xE2\x86\x92"), 0);
}

TEST(FontMeasure, UnusableSizesMeasureNothing) {
  // The list covers zero, a negative size, one too small, one too large, and NaN. NaN fails every
  // ordered comparison, so a check like "size <= 0" alone would let it through.
  for (const float size : {0.0f, -12.0f, 0.005f, 1e9f, std::numeric_limits<float>::quiet_NaN()}) {
    EXPECT_EQ(Font::defaultFont().measure("Hello", size).width, 0) << size;
    EXPECT_EQ(Font::defaultFont().inkBounds("Hello", size).width, 0) << size;
  }
}

TEST(FontMeasure, SwitchingSizesKeepsEachSizeApart) {
  Font fresh(Font::defaultPath());
  // This font visits 13 px before 24 px while the other starts at 24 px. Glyph data kept from one
  // size and reused at another would make their results differ.
  Font busy(Font::defaultPath());
  busy.measure("A", 13);
  busy.inkBounds("AB", 13);
  EXPECT_EQ(busy.measure("B", kSize).width, fresh.measure("B", kSize).width);
  EXPECT_EQ(busy.inkBounds("B", kSize).height, fresh.inkBounds("B", kSize).height);
  EXPECT_EQ(busy.measure("AB", 13).width, fresh.measure("AB", 13).width);
}

TEST(FontFallback, ApproximatesWhenTheFaceIsMissing) {
  Font missing("no-such-font.ttf");
  EXPECT_FALSE(missing.loaded());
  const TextExtent extent = missing.measure("abcd\nab<sprite=1>", 10);
  // The first line is the widest: four characters of 6 px, or 0.6 em, make 24. Two such characters
  // and a one-em sprite would make only 22.
  EXPECT_FLOAT_EQ(extent.width, 24);
  EXPECT_EQ(extent.lines, 2);
  EXPECT_GT(extent.lineHeight, 10);
  EXPECT_GT(missing.inkBounds("abcd", 10).width, 0);
  EXPECT_EQ(missing.inkBounds("  ", 10).width, 0);
}

TextBounds inkOf(std::string_view text, float size = kSize) { return Font::defaultFont().inkBounds(text, size); }

TEST(FontInk, CapitalHMatchesItsOutline) {
  // DejaVu Sans: cap height 1493 units, H drawn over most of its 1540-unit advance.
  const TextBounds ink = inkOf("H");
  // 1493 units at 24 px are about 17.5 px.
  EXPECT_NEAR(ink.height, kSize * 1493 / 2048, 0.05);
  EXPECT_GT(ink.width, 0.6f * widthOf("H"));
  EXPECT_LT(ink.width, widthOf("H"));
  // centerX is measured from the middle of the text box, so ink with nearly equal margins left and
  // right lies close to 0.
  EXPECT_NEAR(ink.centerX, 0, 0.5);
}

TEST(FontInk, NothingDrawnHasNoBounds) {
  // Blanks and line breaks take up room when measured, yet they draw nothing and so must not
  // produce a box.
  for (const std::string_view text : {"", "   ", "\n", "<color=red></color>"}) {
    const TextBounds ink = inkOf(text);
    EXPECT_EQ(ink.width, 0) << '"' << text << '"';
    EXPECT_EQ(ink.height, 0) << '"' << text << '"';
  }
}

TEST(FontInk, ColourTagsDoNotMoveTheInk) {
  const TextBounds rich = inkOf("<color=red>He</color>llo");
  const TextBounds plain = inkOf("Hello");
  EXPECT_EQ(rich.width, plain.width);
  EXPECT_EQ(rich.height, plain.height);
  EXPECT_EQ(rich.centerX, plain.centerX);
  EXPECT_EQ(rich.centerY, plain.centerY);
}

TEST(FontInk, TrailingSpacesWidenTheBoxNotTheInk) {
  const TextBounds spaced = inkOf("H   ");
  const TextBounds bare = inkOf("H");
  EXPECT_FLOAT_EQ(spaced.width, bare.width);
  // The blanks lengthen the box to the right and move its middle that way. The H itself stays put,
  // so its centre, counted from that middle, falls left by half the width of the blanks.
  EXPECT_LT(spaced.centerX, bare.centerX - 1);
}

TEST(FontInk, DescendersReachBelowCapitals) {
  const TextBounds descender = inkOf("g");
  const TextBounds capital = inkOf("T");
  // centerY grows upwards, so the g, which hangs below the baseline, has the smaller value.
  EXPECT_LT(descender.centerY, capital.centerY);
  // Together the two letters span from the top of the T to the bottom of the g, which is taller
  // than the T alone.
  EXPECT_GT(inkOf("Tg").height, capital.height);
}

TEST(FontInk, SpriteFillsItsEmCentredInTheLine) {
  // DejaVu has no line gap, so the sprite's square sits in the middle of the line.
  const TextBounds ink = inkOf("<sprite=0>");
  EXPECT_FLOAT_EQ(ink.width, kSize);
  EXPECT_FLOAT_EQ(ink.height, kSize);
  EXPECT_NEAR(ink.centerX, 0, 1e-4);
  EXPECT_NEAR(ink.centerY, 0, 1e-4);
}

TEST(FontInk, LinesStackDownwards) {
  const float lineHeight = Font::defaultFont().measure("H", kSize).lineHeight;
  const TextBounds one = inkOf("H");
  const TextBounds two = inkOf("H\nH");
  // The box runs from the top of the upper H to the foot of the lower one, which adds exactly one
  // line height to a single H.
  EXPECT_NEAR(two.height, one.height + lineHeight, 1e-3);
  EXPECT_NEAR(two.width, one.width, 1e-3);
}

TEST(FontInk, ScalesWithSize) {
  // Outlines come in 1/64 px steps of the size they were loaded at, one pixel at the least.
  EXPECT_NEAR(inkOf("Hello", 0.5f).width / inkOf("Hello", 12).width, 0.5f / 12, 0.01f * 0.5f / 12);
  const TextBounds small = inkOf("Hello", 12);
  const TextBounds large = inkOf("Hello", 48);
  // 48 / 12 is 4. The tolerance of 0.01 leaves room for outline points that snap to 1/64 px at
  // each size.
  EXPECT_NEAR(large.width / small.width, 4, 0.01);
  EXPECT_NEAR(large.height / small.height, 4, 0.01);
}

}  // namespace
}  // namespace esc
