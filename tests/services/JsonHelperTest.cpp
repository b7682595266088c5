/*
 * Checks how a list of game records is turned into JSON text and read back. Writing is tested by
 * comparing the text and by feeding it to the reader; reading is also tested on malformed input,
 * where the returned records and the logged lines are compared together. Tests that read pass in
 * their own Log, so an empty log is the sign that nothing was rejected. Bad input is expected to
 * shorten or blank the result, with the reason in the log.
 */
#include "services/JsonHelper.h"

#include "services/GameData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace esc {
namespace {

std::vector<std::string> texts(const Log& log) {
  std::vector<std::string> out;
  for (const LogLine& line : log.lines()) out.push_back(line.text);
  return out;
}

TEST(JsonHelper, WritesItemsPrettyWithFourSpacesAndReadsThemBack) {
  const std::vector<GameData> games = {
      {"Rooftops", "https://games.example/rooftops", "https://games.example/rooftops.png"},
      {"Quotes \" and \\ and ünïcödé", "", ""},
  };
  const std::string pretty = JsonHelper::ToJson(games, true);
  // rfind with position 0 can match only at the start, so a result of 0 means "begins with". This
  // pins the indentation and GameIconUrl as the first member written.
  EXPECT_EQ(pretty.rfind("{\n    \"Items\": [\n        {\n            \"GameIconUrl\"", 0), 0u) << pretty;
  EXPECT_EQ(JsonHelper::ToJson(games).find('\n'), std::string::npos);

  Log log;
  // Both layouts must read back to the same records. They share one log, so the emptiness check
  // after the loop covers both reads.
  for (const std::string& text : {pretty, JsonHelper::ToJson(games, false)}) {
    const std::vector<GameData> back = JsonHelper::FromJson<GameData>(text, log);
    ASSERT_EQ(back.size(), 2u);
    for (std::size_t i = 0; i < back.size(); ++i) {
      EXPECT_EQ(back[i].GameName, games[i].GameName);
      EXPECT_EQ(back[i].GameUrl, games[i].GameUrl);
      EXPECT_EQ(back[i].GameIconUrl, games[i].GameIconUrl);
    }
  }
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(JsonHelper::ToJson(std::vector<GameData>{}), R"({"Items":[]})");
}

TEST(JsonHelper, TextThatIsNotUtf8IsWrittenWithoutThrowing) {
  // The bytes 0xff and 0xfe never occur in valid UTF-8. Only the record count is checked after
  // reading back, not what became of the name.
  const std::vector<GameData> games = {{"\xff\xfe", "", ""}};
  std::string text;
  EXPECT_NO_THROW(text = JsonHelper::ToJson(games));
  Log log;
  EXPECT_EQ(JsonHelper::FromJson<GameData>(text, log).size(), 1u);
}

struct BadDocument {
  std::string name;
  std::string json;
  // Its length is also the expected record count: {"", "B"} demands two records, the first with an
  // empty name.
  std::vector<std::string> names;  // GameName of each record read, in order
  std::vector<std::string> lines;  // the log lines, in order
};

TEST(JsonHelper, BadDocumentsGiveWhatCanBeReadAndSayWhy) {
  // The nested case opens 100 arrays against the limit of 64 named in its message. The "items"
  // case shows that the key is matched with its capital letter.
  const BadDocument cases[] = {
      {"not JSON", "<html>502</html>", {},
       {"JsonHelper: the document cannot be read: parse error at line 1, column 1:"}},
      {"empty text", "", {}, {"JsonHelper: the document cannot be read: parse error at line 1, column 1:"}},
      {"too deep", std::string(100, '[') + std::string(100, ']'), {},
       {"JsonHelper: the document cannot be read: nested deeper than 64 levels"}},
      {"an array, not an object", R"([{"GameName": "A"}])", {}, {"JsonHelper: the document is not a JSON object"}},
      {"no Items", R"({"items": [{"GameName": "A"}]})", {}, {"JsonHelper: the document has no \"Items\""}},
      {"Items an object", R"({"Items": {"GameName": "A"}})", {}, {"JsonHelper: \"Items\" is not an array"}},
      {"Items null", R"({"Items": null})", {}, {"JsonHelper: \"Items\" is not an array"}},
      {"Items empty", R"({"Items": []})", {}, {}},
      // Positions stay the positions in "Items": the number and the null are default records.
      {"elements that are not objects", R"({"Items": [{"GameName": "A"}, 7, null, {"GameName": "D"}]})",
       {"A", "", "", "D"},
       {"JsonHelper: Items[1] is not an object; it is read as an empty record",
        "JsonHelper: Items[2] is not an object; it is read as an empty record"}},
      {"members of other types",
       R"({"Items": [{"GameName": 12, "GameUrl": "https://a.example"}, {"GameName": "B", "GameIconUrl": ["x"]}]})",
       {"", "B"},
       {"JsonHelper: Items[0].GameName: expected a string; the default is kept",
        "JsonHelper: Items[1].GameIconUrl: expected a string; the default is kept"}},
      {"missing and extra members",
       R"({"Items": [{"Rating": 5}, {"GameName": "B", "Extra": {"deep": [1]}}], "Next": 2})", {"", "B"}, {}},
  };
  for (const BadDocument& c : cases) {
    SCOPED_TRACE(c.name);
    Log log;
    const std::vector<GameData> games = JsonHelper::FromJson<GameData>(c.json, log);
    std::vector<std::string> names;
    for (const GameData& game : games) names.push_back(game.GameName);
    EXPECT_EQ(names, c.names);
    const std::vector<std::string> lines = texts(log);
    // Must stop here on a mismatch, because the loop below indexes c.lines by positions in lines.
    ASSERT_EQ(lines.size(), c.lines.size());
    // Expected lines are prefixes, so a parse error may go on with further detail after "column
    // 1:".
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].rfind(c.lines[i], 0), 0u) << lines[i];
  }
}

// The table compares names only; this checks that the members after a rejected one are still
// filled in.
TEST(JsonHelper, AWrongMemberKeepsTheOtherMembersOfItsElement) {
  Log log;
  const std::vector<GameData> games = JsonHelper::FromJson<GameData>(
      R"({"Items": [{"GameName": false, "GameUrl": "https://a.example", "GameIconUrl": "https://a.example/i.png"}]})",
      log);
  ASSERT_EQ(games.size(), 1u);
  EXPECT_EQ(games[0].GameName, "");
  EXPECT_EQ(games[0].GameUrl, "https://a.example");
  EXPECT_EQ(games[0].GameIconUrl, "https://a.example/i.png");
}

}  // namespace
}  // namespace esc
