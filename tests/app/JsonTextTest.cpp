/*
 * Checks how a found value is compared with an expected one: approxEqual and jsonMatches for
 * closeness, numberPastFloatRange for expected numbers too large for a float.
 */
#include "app/scenario/JsonText.h"
#include "platform/reflect/Codec.h"

#include <gtest/gtest.h>
#include <limits>

namespace esc {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// With an infinite side the relative tolerance would be infinite and every number would pass.
TEST(JsonTextTest, NonFiniteNumbersMatchOnlyTheSameNonFiniteValue) {
  // The finite rows show the tolerance: 12345 against 12345.1 differs by about 8 parts in a
  // million and matches, while 1 against 1.001 does not. Beside zero, 0.00005 passes and 0.0002
  // fails.
  const struct {
    double found;
    double expected;
    bool matches;
  } cases[] = {
      {12345, 1e40, false},  {1e40, 12345, false},  {inf, inf, true},       {-inf, -inf, true},
      {inf, -inf, false},    {inf, 3.4e38, false},  {nan, nan, true},       {nan, 0, false},
      {0, nan, false},       {nan, inf, false},     {12345, 12345.1, true}, {1, 1.001, false},
      {0, 0.00005, true},    {0, 0.0002, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.found) + " against " + std::to_string(c.expected));
    EXPECT_EQ(approxEqual(c.found, c.expected), c.matches);
    EXPECT_EQ(jsonMatches(Json(c.found), Json(c.expected)), c.matches);
    EXPECT_EQ(jsonMatches(Json::array({0, c.found}), Json::array({0, c.expected})), c.matches);
  }
}

TEST(JsonTextTest, AnExpectedNumberNoFloatHoldsIsFoundWhereverAFloatIs) {
  // The largest float is about 3.4e38, so 3e38 fits and 1e40 and -1e39 do not. Objects are
  // compared member by member: an expected "other" has no found float beside it, so the answer is
  // false.
  const struct {
    Json found;
    Json expected;
    bool past;
  } cases[] = {
      {12345.0, 1e40, true},
      {12345.0, 3e38, false},
      {Json::array({0.0, 1.0}), Json::array({0, -1e39}), true},
      {Json{{"speed", 1.0}}, Json{{"speed", 1e40}}, true},
      {Json{{"speed", 1.0}}, Json{{"other", 1e40}}, false},
      {7, 1e40, false},  // a whole-number value: the comparison itself says no
      {"text", 1e40, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.found.dump() + " against " + c.expected.dump());
    EXPECT_EQ(numberPastFloatRange(c.found, c.expected), c.past);
  }
}

}  // namespace
}  // namespace esc
