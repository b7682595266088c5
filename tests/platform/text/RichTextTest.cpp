/*
 * Runs the rich text parser over tables of input and expected output. parseRichText cuts text into
 * runs of one style, parseColor reads the colour names and hex values that tags use, and plainText
 * keeps only the visible characters. The rows for runs form two groups: markup that takes effect,
 * and markup that cannot be read and must appear exactly as typed. Expected runs come from the
 * small builders below, and whole vectors are compared, so an extra, missing or unmerged run fails
 * a row.
 */
#include "platform/text/RichText.h"

#include <gtest/gtest.h>

#include <ostream>

namespace esc {

// Readable failures for the run tables below.
void PrintTo(const TextRun& run, std::ostream* out) {
  *out << "{\"" << run.text << "\" (" << run.color.r << ", " << run.color.g << ", " << run.color.b << ", "
       << run.color.a << ")" << (run.hasColor ? " tagged" : "") << " sprite " << run.sprite << "}";
}

namespace {

// Differs from every colour the tables put in tags, so a run that wrongly kept or lost the base
// colour shows up.
constexpr Color kBase{0.1f, 0.2f, 0.3f, 1};
constexpr Color kRed = Color::red();
constexpr Color kGreen = Color::green();

// hasColor records whether a tag set the colour. Text outside every span carries the base colour
// with the flag off.
TextRun plain(std::string text) { return {.text = std::move(text), .color = kBase, .hasColor = false}; }
TextRun tinted(std::string text, Color color) { return {.text = std::move(text), .color = color, .hasColor = true}; }
// A sprite is a run of its own with empty text. Index 0 is a valid sprite, so zero cannot stand
// for "no sprite".
TextRun sprite(int index) { return {.text = {}, .color = kBase, .hasColor = false, .sprite = index}; }

struct ParseCase {
  // Becomes the last part of the generated test name, so it has to be unique within its table and
  // free of blanks and punctuation.
  const char* name;
  std::string_view text;
  std::vector<TextRun> runs;
};

class ParseRichTextTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseRichTextTest, SplitsIntoRuns) {
  const ParseCase& c = GetParam();
  EXPECT_EQ(parseRichText(c.text, kBase), c.runs);
}

// A closing tag returns to the enclosing span's colour: in Nested, c is red again after the green
// b, and only d falls back to the base. Neighbouring text of equal style becomes one run, so an
// empty span leaves "ab" whole, and red joins #FF0000. A span left open lasts to the end of the
// text. A sprite takes over the colour and flag of the span around it. The alpha digits 80 are 128
// of 255, about 0.5.
INSTANTIATE_TEST_SUITE_P(
    WellFormed, ParseRichTextTest,
    testing::Values(
        ParseCase{"Empty", "", {}},
        ParseCase{"Plain", "hello world", {plain("hello world")}},
        ParseCase{"NamedSpan", "a<color=red>b</color>c", {plain("a"), tinted("b", kRed), plain("c")}},
        ParseCase{"NameIgnoresCase", "<color=ReD>b</color>", {tinted("b", kRed)}},
        ParseCase{"Nested",
                  "<color=red>a<color=#00FF00>b</color>c</color>d",
                  {tinted("a", kRed), tinted("b", kGreen), tinted("c", kRed), plain("d")}},
        ParseCase{"HexWithAlpha", "<color=#ff000080>x</color>", {tinted("x", {1, 0, 0, 128 / 255.0f})}},
        ParseCase{"SpanLeftOpen", "a<color=red>b", {plain("a"), tinted("b", kRed)}},
        ParseCase{"EmptySpanLeavesNoRun", "a<color=red></color>b", {plain("ab")}},
        ParseCase{"SameColourMerges", "<color=red>a</color><color=#FF0000>b</color>", {tinted("ab", kRed)}},
        ParseCase{"Sprite", "a<sprite=3>b", {plain("a"), sprite(3), plain("b")}},
        ParseCase{"SpriteZero", "<sprite=0>", {sprite(0)}},
        ParseCase{"SpriteKeepsSpanColour",
                  "<color=red><sprite=7></color>",
                  {{.text = {}, .color = kRed, .hasColor = true, .sprite = 7}}},
        ParseCase{"Unicode",
                  "<color=red>h\xC3\xA9llo \xE2\x86\x92</color>\xC3\xBC",
                  {tinted("h\xC3\xA9llo \xE2\x86\x92", kRed), plain("\xC3\xBC")}},
        ParseCase{"NewlineInsideSpan", "<color=red>a\nb</color>", {tinted("a\nb", kRed)}}),
    [](const testing::TestParamInfo<ParseCase>& test) { return test.param.name; });

// An unreadable tag stays in the text instead of vanishing. With UnknownColourName no span was
// opened, so the closing tag has nothing to end and is shown as well. Inside a valid span such
// text takes the span's colour, as "a<i>b" does. A lone "<" must not swallow the tag behind it:
// "<<color=red>x" yields a plain "<" and a red x. Sprite indices are digits only, and 99999999999
// does not fit a 32-bit int, so it is refused rather than wrapped.
INSTANTIATE_TEST_SUITE_P(
    ShownLiterally, ParseRichTextTest,
    testing::Values(
        ParseCase{"UnknownTag", "<b>x</b>", {plain("<b>x</b>")}},
        ParseCase{"UnknownColourName", "<color=nonsense>x</color>", {plain("<color=nonsense>x</color>")}},
        ParseCase{"StrayClose", "a</color>b", {plain("a</color>b")}},
        ParseCase{"CloseAfterSpanEnded", "<color=red>a</color></color>", {tinted("a", kRed), plain("</color>")}},
        ParseCase{"Unterminated", "<color=red", {plain("<color=red")}},
        ParseCase{"ShortHex", "<color=#F00>x", {plain("<color=#F00>x")}},
        ParseCase{"BadHexDigit", "<color=#GG0000>x", {plain("<color=#GG0000>x")}},
        ParseCase{"SpaceInTag", "<color= red>x", {plain("<color= red>x")}},
        ParseCase{"TagInsideSpan", "<color=red>a<i>b</color>", {tinted("a<i>b", kRed)}},
        ParseCase{"LessThanBeforeTag", "1 < 2<color=red>x", {plain("1 < 2"), tinted("x", kRed)}},
        ParseCase{"BrokenTagBeforeTag", "<<color=red>x", {plain("<"), tinted("x", kRed)}},
        ParseCase{"NegativeSprite", "<sprite=-1>", {plain("<sprite=-1>")}},
        ParseCase{"SignedSprite", "<sprite=+1>", {plain("<sprite=+1>")}},
        ParseCase{"EmptySprite", "<sprite=>", {plain("<sprite=>")}},
        ParseCase{"SpriteWithLetters", "<sprite=1a>", {plain("<sprite=1a>")}},
        ParseCase{"SpriteOverflow", "<sprite=99999999999>", {plain("<sprite=99999999999>")}}),
    [](const testing::TestParamInfo<ParseCase>& test) { return test.param.name; });

TEST(ParseRichText, TaggedColourStaysApartFromAnEqualBaseColour) {
  // Both runs are white and differ only in hasColor. Merging must therefore compare the flag too,
  // or the result would be a single run "ab".
  const std::vector<TextRun> expected{{.text = "a", .color = Color::white(), .hasColor = false},
                                      {.text = "b", .color = Color::white(), .hasColor = true}};
  EXPECT_EQ(parseRichText("a<color=white>b</color>", Color::white()), expected);
}

struct ColorCase {
  std::string_view text;
  // Empty when the text must be refused.
  std::optional<Color> color;
};

class ParseColorTest : public testing::TestWithParam<ColorCase> {};

TEST_P(ParseColorTest, ReadsNameOrHex) {
  const ColorCase& c = GetParam();
  EXPECT_EQ(parseColor(c.text), c.color) << "for \"" << c.text << "\"";
}

// Case does not matter, and both spellings of grey are known. Yellow is not pure (1, 1, 0): its
// green and blue parts are 235 / 255 and 4 / 255. Orange has 165 / 255 as its green part.
INSTANTIATE_TEST_SUITE_P(
    Names, ParseColorTest,
    testing::Values(ColorCase{"white", Color::white()}, ColorCase{"black", Color::black()},
                    ColorCase{"red", Color::red()}, ColorCase{"green", Color::green()},
                    ColorCase{"blue", Color::blue()},
                    ColorCase{"yellow", Color{1, 0.92156863f, 0.015686275f, 1}},
                    ColorCase{"grey", Color{0.5f, 0.5f, 0.5f, 1}}, ColorCase{"gray", Color{0.5f, 0.5f, 0.5f, 1}},
                    ColorCase{"cyan", Color{0, 1, 1, 1}}, ColorCase{"magenta", Color{1, 0, 1, 1}},
                    ColorCase{"orange", Color{1, 0.64705882f, 0, 1}}, ColorCase{"clear", Color::clear()},
                    ColorCase{"CYAN", Color{0, 1, 1, 1}}));

// Six digits give an opaque colour, and eight carry the alpha in the last pair. Each pair is
// divided by 255, so AB, which is 171, becomes about 0.67.
INSTANTIATE_TEST_SUITE_P(
    Hex, ParseColorTest,
    testing::Values(ColorCase{"#FFFFFF", Color::white()}, ColorCase{"#00000000", Color::clear()},
                    ColorCase{"#aBcDeF", Color{0xAB / 255.0f, 0xCD / 255.0f, 0xEF / 255.0f, 1}},
                    ColorCase{"#FF000080", Color{1, 0, 0, 128 / 255.0f}}));

// Only six or eight digits pass, so three, seven and nine are refused. Without the leading # the
// text is looked up as a name. A name has to match as a whole: "re", "redd" and " red" all fail,
// which also means that blanks are not trimmed.
INSTANTIATE_TEST_SUITE_P(
    Rejected, ParseColorTest,
    testing::Values(ColorCase{"", std::nullopt}, ColorCase{"#", std::nullopt}, ColorCase{"#FFF", std::nullopt},
                    ColorCase{"FFFFFF", std::nullopt}, ColorCase{"#FFFFFFF", std::nullopt},
                    ColorCase{"#FFFFFFFFF", std::nullopt}, ColorCase{"#FFFFFG", std::nullopt},
                    ColorCase{"re", std::nullopt}, ColorCase{"redd", std::nullopt},
                    ColorCase{" red", std::nullopt}, ColorCase{"purple", std::nullopt}));

TEST(PlainText, KeepsVisibleCharactersOnly) {
  // The sprite leaves no placeholder behind, so the d directly follows the c.
  EXPECT_EQ(plainText("a<color=red>b<color=#00FF00>c</color></color><sprite=2>d"), "abcd");
  // None of these tags takes effect: the first pair is unknown, the closing tag has no open span,
  // and the colour does not exist. The text comes back unchanged.
  EXPECT_EQ(plainText("<b>x</b> </color> <color=nonsense>"), "<b>x</b> </color> <color=nonsense>");
  EXPECT_EQ(plainText(""), "");
}

}  // namespace
}  // namespace esc
