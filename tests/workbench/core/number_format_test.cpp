/*
 * Checks the conversions between doubles and the short decimal texts shown to the user.
 * FormatGeneral writes up to 15 significant digits, and ParseGeneral reads such a text back or
 * returns no value. WeightCellText cuts to eight decimals and ErrorLabelText rounds to five. The
 * decimal separator is an argument to each of them, so the tests run with both point and comma and
 * need no locale.
 */
#include "workbench/core/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace sorvani {
namespace {

struct FormatCase {
  double value;
  const char* text;
};

// Rounding to 15 digits comes before the choice of notation: 999999999999999.9 is below 10^15, but
// rounds up to it and is written as 1E15. Zero loses its minus sign.
TEST(FormatGeneral, FifteenSignificantDigitsTrailingZerosDropped) {
  const FormatCase cases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {1, "1"},
      {-1, "-1"},
      {100, "100"},
      {12.5, "12.5"},
      {0.5, "0.5"},
      {0.1, "0.1"},
      {-0.25, "-0.25"},
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
      {0.12345678901234567, "0.123456789012346"},
      {123456.789, "123456.789"},
      {0.12345678, "0.12345678"},
      // fixed from 0.0001 up to below 10^15
      {0.0001, "0.0001"},
      {0.00025, "0.00025"},
      {-0.00099, "-0.00099"},
      {123456789012345, "123456789012345"},
      {999999999999999, "999999999999999"},
      // scientific outside it, the exponent without sign or leading zeros
      {0.0000025, "2.5E-6"},
      {0.00001, "1E-5"},
      {0.000099999, "9.9999E-5"},
      {-2.5e-7, "-2.5E-7"},
      {1e15, "1E15"},
      {1234567890123456.0, "1.23456789012346E15"},
      {1.5e300, "1.5E300"},
      {5e-324, "4.94065645841247E-324"},
      // rounding to 15 digits may carry into the next decade
      {999999999999999.9, "1E15"},
      {0.000099999999999999999, "0.0001"},
      {std::numeric_limits<double>::infinity(), "INF"},
      {-std::numeric_limits<double>::infinity(), "-INF"},
      {std::numeric_limits<double>::quiet_NaN(), "NAN"},
  };
  for (const FormatCase& c : cases) EXPECT_EQ(FormatGeneral(c.value, '.'), c.text) << c.value;
}

TEST(FormatGeneral, UsesTheGivenDecimalSeparator) {
  EXPECT_EQ(FormatGeneral(0.5, ','), "0,5");
  EXPECT_EQ(FormatGeneral(-12.25, ','), "-12,25");
  EXPECT_EQ(FormatGeneral(2.5e-6, ','), "2,5E-6");
  EXPECT_EQ(FormatGeneral(1234, ','), "1234");
}

// Blanks around the number are accepted, blanks inside are not. The other separator is refused
// instead of being skipped as a digit group mark, and 1E999 gives no value because it exceeds the
// range of a double.
TEST(ParseGeneral, ReadsCellTextsWithTheLocaleSeparator) {
  EXPECT_EQ(ParseGeneral("0,5", ','), 0.5);
  EXPECT_EQ(ParseGeneral("0.5", '.'), 0.5);
  EXPECT_EQ(ParseGeneral("-2,5E-6", ','), -2.5e-6);
  EXPECT_EQ(ParseGeneral(" 12 ", '.'), 12.0);
  EXPECT_EQ(ParseGeneral("1E15", ','), 1e15);
  EXPECT_FALSE(ParseGeneral("0.5", ','));
  EXPECT_FALSE(ParseGeneral("0,5", '.'));
  EXPECT_FALSE(ParseGeneral("", '.'));
  EXPECT_FALSE(ParseGeneral("abc", '.'));
  EXPECT_FALSE(ParseGeneral("1 2", '.'));
  EXPECT_FALSE(ParseGeneral("1E999", '.'));
}

TEST(ParseGeneral, ValueGoesThroughTheGridRoundedTo15Digits) {
  // A value given with 17 significant digits is shown, and then trained,
  // with 15.
  for (char sep : {'.', ','}) {
    const auto back = ParseGeneral(FormatGeneral(0.12345678901234567, sep), sep);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, 0.123456789012346);
    for (double v : {0.5, -1.0, 0.1, 2.5e-6, 1e15, 1.0 / 3}) {
      // Digits are lost on the first pass at most. Once 1/3 has become 0.333333333333333, reading
      // and writing it again gives the same text.
      EXPECT_EQ(FormatGeneral(*ParseGeneral(FormatGeneral(v, sep), sep), sep),
                FormatGeneral(v, sep));
    }
  }
}

// The cut goes toward zero for both signs: 0.999999999 does not become 1, and -0.000000009 becomes
// a plain 0. What is left is written in the general format, so 0.0000025 appears as 2.5E-6.
TEST(WeightCellText, CutsToEightDecimals) {
  const FormatCase cases[] = {
      {0.123456789, "0.12345678"},
      {-0.123456789, "-0.12345678"},
      {0.999999999, "0.99999999"},
      {0.000000009, "0"},
      {-0.000000009, "0"},
      {0.00025, "0.00025"},
      {0.0000025, "2.5E-6"},
      {-0.2, "-0.2"},
      {0.1444, "0.1444"},
      {12.345678919, "12.34567891"},
      {0, "0"},
  };
  for (const FormatCase& c : cases) EXPECT_EQ(WeightCellText(c.value, '.'), c.text) << c.value;
  EXPECT_EQ(WeightCellText(-0.123456789, ','), "-0,12345678");
}

TEST(ErrorLabelText, RoundsToFiveDecimalsHalvesToEven) {
  // 0.0123456 is 1234.56 units of 0.00001, rounds to 1235 and gives 0.01235. 0.000006 is 0.6 units
  // and rounds up to one, written as 1E-5.
  const FormatCase cases[] = {
      {0.0123456, "0.01235"},
      {0.000004, "0"},
      {0.0000049, "0"},
      {0.000006, "1E-5"},
      {0.00012345, "0.00012"},
      {0.5, "0.5"},
      {1.234564, "1.23456"},
      {0, "0"},
      {123.0, "123"},
  };
  for (const FormatCase& c : cases) EXPECT_EQ(ErrorLabelText(c.value, '.'), c.text) << c.value;
  EXPECT_EQ(ErrorLabelText(0.0123456, ','), "0,01235");

  // Exact halves in units of 0.00001 go to the even neighbour.
  const double half12 = 12.5 / 100000, half13 = 13.5 / 100000, half0 = 0.5 / 100000;
  // Dividing and multiplying back could miss the half by a rounding error, and the checks below
  // would then no longer test a tie. The ties 12.5, 13.5 and 0.5 go to 12, 14 and 0.
  ASSERT_EQ(half12 * 100000, 12.5);
  ASSERT_EQ(half13 * 100000, 13.5);
  ASSERT_EQ(half0 * 100000, 0.5);
  EXPECT_EQ(ErrorLabelText(half12, '.'), "0.00012");
  EXPECT_EQ(ErrorLabelText(half13, '.'), "0.00014");
  EXPECT_EQ(ErrorLabelText(half0, '.'), "0");
}

TEST(ErrorLabelText, HugeErrorsStayReadable) {
  // In units of 0.00001 this is 1e305, which fits a double but no 64-bit integer.
  EXPECT_EQ(ErrorLabelText(1e300, '.'), "1E300");
  EXPECT_EQ(ErrorLabelText(1.5e20, '.'), "1.5E20");
}

}  // namespace
}  // namespace sorvani
