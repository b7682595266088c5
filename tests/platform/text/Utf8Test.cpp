/*
 * Checks decodeUtf8 one sequence at a time and then over a mixed string. The function reads the
 * code point at pos and moves pos past it, so a caller can walk a text by calling it until pos
 * reaches the end.
 */
#include "platform/text/Utf8.h"

#include <gtest/gtest.h>

#include <string_view>

namespace esc {
namespace {

struct DecodeCase {
  const char* name;
  std::string_view bytes;
  char32_t codepoint;
  // Bytes consumed, read from pos because decoding starts at 0.
  std::size_t length;
};

class DecodeUtf8Test : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeUtf8Test, DecodesOneCodePoint) {
  const DecodeCase& c = GetParam();
  std::size_t pos = 0;
  EXPECT_EQ(decodeUtf8(c.bytes, pos), c.codepoint);
  EXPECT_EQ(pos, c.length);
}

// Malformed input consumes one byte, however long the sequence claims to be, so decoding can
// resume at the very next byte. C0 AF is "/" in two bytes instead of one, ED A0 80 would be the
// surrogate D800, and F4 90 80 80 would be 110000, just past the last code point. "\x80" and "a"
// are separate literals because the hex escape would otherwise take in the a.
INSTANTIATE_TEST_SUITE_P(
    Sequences, DecodeUtf8Test,
    testing::Values(DecodeCase{"Ascii", "Az", U'A', 1},
                    DecodeCase{"TwoBytes", "\xC3\xA9", 0xE9, 2},
                    DecodeCase{"ThreeBytes", "\xE2\x82\xAC", 0x20AC, 3},
                    DecodeCase{"FourBytes", "\xF0\x9F\x98\x80", 0x1F600, 4},
                    DecodeCase{"LoneContinuation", "\x80" "a", kReplacementChar, 1},
                    DecodeCase{"Truncated", "\xE2\x82", kReplacementChar, 1},
                    DecodeCase{"BrokenContinuation", "\xC3" "A", kReplacementChar, 1},
                    DecodeCase{"Overlong", "\xC0\xAF", kReplacementChar, 1},
                    DecodeCase{"Surrogate", "\xED\xA0\x80", kReplacementChar, 1},
                    DecodeCase{"BeyondUnicode", "\xF4\x90\x80\x80", kReplacementChar, 1},
                    DecodeCase{"InvalidLead", "\xFF", kReplacementChar, 1}),
    [](const testing::TestParamInfo<DecodeCase>& test) { return test.param.name; });

TEST(DecodeUtf8, WalksMixedTextToItsEnd) {
  const std::string_view text = "a\xC3\xA9\xFF\xE2\x82\xAC";
  std::u32string decoded;
  // The loop ends only because each call advances pos, even on a bad byte. FF costs one byte, so
  // the three-byte sequence after it is still read whole.
  for (std::size_t pos = 0; pos < text.size();) decoded += decodeUtf8(text, pos);
  EXPECT_EQ(decoded, (std::u32string{U'a', 0xE9, kReplacementChar, 0x20AC}));
}

}  // namespace
}  // namespace esc
