/*
 * Pins the text formatFloat gives for a table of floats, including rounding to seven significant
 * digits, exponents for very large and very small values, and words for NaN and the infinities.
 */
#include "platform/core/Format.h"

#include <gtest/gtest.h>

#include <limits>

namespace esc {
namespace {

struct FormatCase {
  float value;
  const char* text;
};

TEST(FormatFloat, Table) {
  // Exponents start between 1234567 and 1e7 at the top, and between 0.0001 and 0.00001 at the
  // bottom.
  const FormatCase cases[] = {
      {0.4f, "0.4"},
      {1.8f, "1.8"},
      {33.33333f, "33.33333"},
      {100.0f, "100"},
      {-2.5f, "-2.5"},
      {0.1f + 0.2f, "0.3"},
      {1234567.0f, "1234567"},
      {1e7f, "1E+07"},
      {12345678.0f, "1.234568E+07"},
      {0.0001f, "0.0001"},
      {0.00001f, "1E-05"},
      {1.5e-7f, "1.5E-07"},
      {std::numeric_limits<float>::denorm_min(), "1.401298E-45"},
      {0.0f, "0"},
      {-0.0f, "0"},
      {std::numeric_limits<float>::quiet_NaN(), "NaN"},
      {std::numeric_limits<float>::infinity(), "Infinity"},
      {-std::numeric_limits<float>::infinity(), "-Infinity"},
  };
  for (const FormatCase& c : cases) EXPECT_EQ(formatFloat(c.value), c.text) << c.text;
}

}  // namespace
}  // namespace esc
