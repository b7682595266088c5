/*
 * Checks how parseScenario cuts scenario text into numbered lines of tokens, and which line it
 * blames when a string or a value stays open. Good input is compared by raw and unescaped token
 * text; for bad input the parser also fills an int with the line number.
 */
#include "app/scenario/ScenarioLine.h"

#include <gtest/gtest.h>

namespace esc {
namespace {

std::vector<std::string> raws(const ScenarioLine& line) {
  std::vector<std::string> out;
  for (const Token& t : line.tokens) out.push_back(t.raw);
  return out;
}

TEST(ScenarioLineTest, SplitsWordsStringsAndValues) {
  const Result<std::vector<ScenarioLine>> parsed =
      parseScenario("call HUD TrelvoHudManager.FadeInToColor [1, 0.5, 0, 1] 0.3  # fade\n"
                    "\n"
                    "# a comment line\n"
                    "expect text \"Canvas/Lives Label\" \"say \\\"hi\\\" \\\\ # not a comment\"\n"
                    "set A Task.data {\"text\": \"a b\", \"list\": [1, {\"x\": \"]\"}]}\n");
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  const std::vector<ScenarioLine>& lines = *parsed;
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].number, 1);
  EXPECT_EQ(raws(lines[0]), (std::vector<std::string>{"call", "HUD", "TrelvoHudManager.FadeInToColor", "[1, 0.5, 0, 1]", "0.3"}));
  EXPECT_EQ(lines[1].number, 4);
  EXPECT_EQ(lines[1].tokens[2].text, "Canvas/Lives Label");
  EXPECT_TRUE(lines[1].tokens[2].quoted);
  EXPECT_EQ(lines[1].tokens[3].text, "say \"hi\" \\ # not a comment");
  // The quoted "]" must not close the list, so the whole object stays one raw token.
  EXPECT_EQ(lines[2].tokens[3].raw, "{\"text\": \"a b\", \"list\": [1, {\"x\": \"]\"}]}");
}

TEST(ScenarioLineTest, AValueMaySpanLinesAndKeepsLaterLineNumbersRight) {
  const Result<std::vector<ScenarioLine>> lines = parseScenario("set A B.c [1,\n 2,\n 3]\nframes 1\n");
  ASSERT_TRUE(lines.ok()) << lines.error();
  ASSERT_EQ(lines->size(), 2u);
  EXPECT_EQ((*lines)[1].number, 4);
}

TEST(ScenarioLineTest, UnclosedStringsAndValuesAreRefusedWithTheirLine) {
  // In the second case a backslash before the line end does not carry the string over to the next
  // line.
  const struct {
    std::string text;
    int line;
    std::string error;
  } cases[] = {
      {"frames 1\nexpect text A \"open\n", 2, "a string is not closed"},
      {"expect text A \"a\\\nb\"\n", 1, "a string is not closed"},
      {"set A B.c [1, 2\n", 1, "a value is not closed"},
  };
  for (const auto& c : cases) {
    int line = 0;
    const Result<std::vector<ScenarioLine>> lines = parseScenario(c.text, &line);
    EXPECT_FALSE(lines.ok()) << c.text;
    EXPECT_EQ(lines.error(), c.error) << c.text;
    EXPECT_EQ(line, c.line) << c.text;
  }
}

}  // namespace
}  // namespace esc
