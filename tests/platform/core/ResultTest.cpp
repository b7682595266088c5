/*
 * Checks that a Result carries either a value or an error text, that Status is the same without a
 * value, and that move-only values and references can be held too.
 */
#include "platform/core/Result.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace esc {
namespace {

Result<int> half(int n) {
  // Error and int each convert to the Result, so failure and success are both plain returns.
  if (n % 2 != 0) return Error{std::to_string(n) + " is odd"};
  return n / 2;
}

Status checkEven(int n) { return half(n).status(); }

TEST(Result, HoldsAValueOrWhyThereIsNone) {
  const Result<int> four = half(8);
  ASSERT_TRUE(four.ok());
  EXPECT_TRUE(static_cast<bool>(four));
  EXPECT_EQ(*four, 4);
  EXPECT_EQ(four.error(), "");
  EXPECT_TRUE(four.status().ok());

  const Result<int> odd = half(7);
  EXPECT_FALSE(odd.ok());
  EXPECT_EQ(odd.error(), "7 is odd");
  EXPECT_EQ(odd.valueOr(-1), -1);
  EXPECT_EQ(odd.status().error(), "7 is odd");
}

TEST(Result, StatusIsSuccessUnlessGivenAnError) {
  EXPECT_TRUE(Status().ok());
  EXPECT_TRUE(checkEven(2).ok());
  const Status failed = checkEven(3);
  EXPECT_FALSE(failed);
  EXPECT_EQ(failed.error(), "3 is odd");
  // An error without words is still a failure.
  EXPECT_FALSE(Status(Error{}).ok());
}

TEST(Result, MoveOnlyValuesAreHandedOver) {
  Result<std::unique_ptr<int>> made = std::make_unique<int>(5);
  // A unique_ptr cannot be copied, so valueOr must be called on an rvalue to move the pointer out.
  std::unique_ptr<int> taken = std::move(made).valueOr(nullptr);
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(*taken, 5);

  Result<std::unique_ptr<int>> refused = Error{"no memory"};
  EXPECT_EQ(std::move(refused).valueOr(nullptr), nullptr);
}

TEST(Result, AReferenceIsTheThingItselfNeverACopy) {
  std::vector<int> scores = {3, 8};
  // The return type is written out because an int and an Error could not be deduced to one type.
  auto find = [&](int score) -> Result<int&> {
    for (int& s : scores) {
      if (s == score) return s;
    }
    return Error{"no score " + std::to_string(score)};
  };
  Result<int&> eight = find(8);
  ASSERT_TRUE(eight);
  *eight = 9;
  // The write through the result reached the vector's own element.
  EXPECT_EQ(scores[1], 9);
  EXPECT_TRUE(eight.status().ok());

  const Result<int&> missing = find(5);
  EXPECT_FALSE(missing);
  EXPECT_EQ(missing.error(), "no score 5");
  EXPECT_EQ(missing.status().error(), "no score 5");
}

}  // namespace
}  // namespace esc
