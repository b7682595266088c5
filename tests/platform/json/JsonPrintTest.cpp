/*
 * Checks the helpers that fit text and JSON values into messages: they quote, replace invalid
 * bytes and cut long output.
 */
#include "platform/json/JsonPrint.h"

#include <gtest/gtest.h>

namespace esc {
namespace {

TEST(JsonPrint, MessagesStayShortAndNeverThrowOnBadUtf8) {
  struct Case {
    const char* name;
    std::string printed;
    std::string expected;
  };
  // The limit counts printed bytes, the opening quote included, so 10 leaves nine x before the
  // dots. A limit of 3 falls inside a three-byte character, which is dropped whole.
  const Case cases[] = {
      {"plain text", quotedForMessage("Stage 3"), "\"Stage 3\""},
      {"quotes and control characters", quotedForMessage("a\"b\n"), R"("a\"b\n")"},
      {"bytes that are not UTF-8", quotedForMessage("ok\xff\xc3"), "\"ok\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"long text", quotedForMessage(std::string(1000, 'x'), 10), "\"xxxxxxxxx...\""},
      {"cut on a character boundary", shortenedForMessage("ab\xE2\x82\xAC" "cd", 3), "ab..."},
      {"short enough", shortenedForMessage("abc", 3), "abc"},
      {"a value", valueForMessage(Json::parse(R"({"a": [1, 2.5, "x"]})")), R"({"a":[1,2.5,"x"]})"},
      {"a long value", valueForMessage(Json(std::vector<int>(100, 7)), 8), "[7,7,7,7..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.printed, c.expected);
  }
}

}  // namespace
}  // namespace esc
