/*
 * Checks that parseJsonSafely() accepts ordinary documents and refuses broken, oversized or deeply
 * nested ones with an error in place of a value. Each case carries its own limits, where empty
 * braces mean the defaults, and the start of the expected error.
 */
#include "platform/json/SafeJson.h"

#include <gtest/gtest.h>

#include <string>

namespace esc {
namespace {

std::string nestedArrays(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// The innermost value is a number, so a depth of 2 gives {"a":{"a":1}}.
std::string nestedObjects(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "{\"a\":";
  return text + "1" + std::string(depth, '}');
}

struct JsonCase {
  std::string name;
  std::string text;
  // The byte limit comes first, then the depth limit.
  JsonLimits limits;
  std::string error;  // how the error starts; empty when the text parses
};

TEST(SafeJson, RefusesWhatItShouldAndOnlyThat) {
  // Thirteen digits and two brackets make 15 bytes, so a limit of 15 passes and 14 fails. The last
  // case breaks both limits and must name the size. Columns count from 1, and a truncated text
  // fails one past its end: 15 characters give column 16.
  const JsonCase cases[] = {
      {"object", R"({"Items": [{"GameName": "A", "GameUrl": "https://a.example"}]})", {}, ""},
      {"array", "[1, 2.5, \"three\", null, true]", {}, ""},
      {"scalar", "42", {}, ""},
      {"not JSON", "<html><body>502</body></html>", {}, "parse error at line 1, column 1:"},
      {"truncated", R"({"Items": [1, 2)", {}, "parse error at line 1, column 16:"},
      {"trailing garbage", R"({"a": 1} x)", {}, "parse error at line 1, column 10:"},
      {"empty", "", {}, "parse error at line 1, column 1:"},
      {"100,000 nested arrays", nestedArrays(100000), {}, "nested deeper than 64 levels"},
      {"arrays one over the limit", nestedArrays(65), {}, "nested deeper than 64 levels"},
      {"arrays at the limit", nestedArrays(64), {}, ""},
      {"objects one over the limit", nestedObjects(65), {}, "nested deeper than 64 levels"},
      {"objects at the limit", nestedObjects(64), {}, ""},
      {"a lower depth limit", nestedArrays(3), {1u << 20, 2}, "nested deeper than 2 levels"},
      {"one byte over the limit", "[1234567890123]", {14, 64}, "document of 15 bytes is over the 14-byte limit"},
      {"at the byte limit", "[1234567890123]", {15, 64}, ""},
      {"deep and big: size first", nestedArrays(100), {100, 64}, "document of 200 bytes is over the 100-byte limit"},
  };
  for (const JsonCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Result<Json> parsed = parseJsonSafely(c.text, c.limits);
    if (c.error.empty()) {
      EXPECT_TRUE(parsed.ok()) << parsed.error();
      EXPECT_FALSE(parsed->is_null());
    } else {
      EXPECT_FALSE(parsed.ok());
      // Only the start is compared, which leaves the rest of the parser's wording free.
      EXPECT_TRUE(parsed.error().starts_with(c.error)) << parsed.error();
    }
  }
}

TEST(SafeJson, ParsedValueIsTheDocument) {
  const Result<Json> parsed = parseJsonSafely(R"({"Items": [{"GameName": "A"}, {"GameName": "B"}], "n": -3})");
  // Stops the test here on failure, before the value is read.
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  ASSERT_EQ((*parsed)["Items"].size(), 2u);
  EXPECT_EQ((*parsed)["Items"][1]["GameName"], "B");
  EXPECT_EQ((*parsed)["n"], -3);
}

}  // namespace
}  // namespace esc
