#include "common/numform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/random.h"

namespace {

TEST(Real17, Table) {
  struct Case {
    double v;
    const char* text;
  };
  const Case cases[] = {
      {0.5, " 5.0000000000E-01"},
      {-1.25, "-1.2500000000E+00"},
      {100.0, " 1.0000000000E+02"},
      {-0.25, "-2.5000000000E-01"},
      {0.0, " 0.0000000000E+00"},
      {-0.0, " 0.0000000000E+00"},
      {1.0, " 1.0000000000E+00"},
      {0.1, " 1.0000000000E-01"},
      {123456789012.0, " 1.2345678901E+11"},
      {1.7e38, " 1.7000000000E+38"},
      {2.9e-39, " 2.9000000000E-39"},
      // The carry runs into the exponent; the field stays 17 characters.
      {9.99999999995, " 1.0000000000E+01"},   // just above the half
      {-9.99999999995, "-1.0000000000E+01"},
      {0.999999999996, " 1.0000000000E+00"},
      {9.9999999999, " 9.9999999999E+00"},
      // Halves go up, decided on the exact binary value.
      {100000000005.0, " 1.0000000001E+11"},   // exactly half: up (nearest-even would give ...00)
      {-100000000005.0, "-1.0000000001E+11"},
      {100000000025.0, " 1.0000000003E+11"},
      {0.0000152587890625, " 1.5258789063E-05"},  // 2^-16, exactly half
      {1.23456789015, " 1.2345678901E+00"},       // the double lies just below the half
      {1.00000000005, " 1.0000000001E+00"},       // the double lies just above the half
      // 1.6e-21 below the half: 21 digits of it would read as the half itself.
      {4.40273512025e25, " 4.4027351202E+25"},      // exactly 44027351202499999999983616
      // Beyond two exponent digits (not a Real6): clamped to 17 characters.
      {1e99, " 1.0000000000E+99"},
      {1e100, " 9.9999999999E+99"},
      {-1e300, "-9.9999999999E+99"},
      {9.99999999996e99, " 9.9999999999E+99"},
      {1e-99, " 1.0000000000E-99"},
      {1e-100, " 0.0000000000E+00"},
      {-1e-300, " 0.0000000000E+00"},
      {std::numeric_limits<double>::infinity(), " 9.9999999999E+99"},
      {-std::numeric_limits<double>::infinity(), "-9.9999999999E+99"},
      {std::numeric_limits<double>::quiet_NaN(), "              NaN"},
  };
  for (const Case& c : cases) EXPECT_EQ(rn::Real17(c.v), c.text) << c.v;
}

TEST(Real17, AlwaysSeventeenCharactersAndReadsBack) {
  rn::Random rnd(99);
  for (int i = 0; i < 20000; ++i) {
    const double mant = rnd.Real() * 10.0;
    const int e = static_cast<int>(rnd.Below(77)) - 38;
    const double v = (rnd.Below(2) ? -1 : 1) * mant * std::pow(10.0, e);
    const std::string s = rn::Real17(v);
    ASSERT_EQ(s.size(), 17u) << v;
    ASSERT_TRUE(s[0] == ' ' || s[0] == '-') << s;
    ASSERT_EQ(s[2], '.');
    ASSERT_EQ(s[13], 'E');
    const auto back = rn::ParseReal(s.substr(1));
    ASSERT_TRUE(back.has_value()) << s;
    const double got = s[0] == '-' ? -*back : *back;
    // Within half a unit of the 11th digit (plus a little for the reading).
    ASSERT_LE(std::fabs(got - v), std::fabs(v) * 5.0000001e-11) << v << " -> " << s;
  }
}

// What a file holds of a Real6 reads back as one, and writing that again
// gives the same text: a value read from a data file keeps its form.
TEST(Real17Value, StableAfterOneWriting) {
  const double fixed[] = {0.0, 0.5, 0.1, 1.0 / 3, -2.0 / 3, 9.99999999995, 0.678946773738,
                          rn::Real6::kMax, -rn::Real6::kMax, rn::Real6::kMin, -rn::Real6::kMin};
  for (double v : fixed) {
    const rn::Real6 once = rn::Real17Value(rn::Real6(v));
    EXPECT_EQ(rn::Real17(once.Value()), rn::Real17(rn::Real6(v).Value())) << v;
    EXPECT_EQ(rn::Real17Value(once), once) << v;
  }
  EXPECT_EQ(rn::Real17Value(rn::Real6(0.5)), rn::Real6(0.5));
  EXPECT_EQ(rn::Real17Value(rn::Real6(1.0 / 3)).Value(), rn::Real6(0.33333333333).Value());
  // Every exponent, random fractions, both signs.
  rn::Random rnd(7);
  for (int i = 0; i < 20000; ++i) {
    rn::Real6::Bytes b{};
    b[0] = static_cast<uint8_t>(1 + rnd.Below(255));
    for (int k = 1; k <= 5; ++k) b[k] = static_cast<uint8_t>(rnd.Below(256));
    const rn::Real6 v = rn::Real6::FromBytes(b);
    const rn::Real6 once = rn::Real17Value(v);
    ASSERT_EQ(rn::Real17(once.Value()), rn::Real17(v.Value())) << v.Value();
    ASSERT_EQ(rn::Real17Value(once), once) << v.Value();
  }
}

TEST(FormatInt, Table) {
  struct Case {
    int64_t v;
    int width;
    const char* text;
  };
  const Case cases[] = {
      {0, 0, "0"},          {5, 3, "  5"},         {-12, 2, "-12"},       {-12, 5, "  -12"},
      {123456, 3, "123456"}, {42, -4, "42"},        {7, 1, "7"},
      {INT64_MIN, 0, "-9223372036854775808"},
  };
  for (const Case& c : cases) EXPECT_EQ(rn::FormatInt(c.v, c.width), c.text) << c.v << ":" << c.width;
}

TEST(FormatReal, ScientificByWidth) {
  struct Case {
    double v;
    int width;
    const char* text;
  };
  const Case cases[] = {
      {0.5, 17, " 5.0000000000E-01"},
      {0.5, 8, " 5.0E-01"},
      {0.5, 0, " 5.0E-01"},     // at least one fraction digit
      {0.5, 3, " 5.0E-01"},
      {-0.5, 10, "-5.000E-01"},
      {0.5, 20, "    5.0000000000E-01"},  // at most ten fraction digits, right-aligned
      {123.456, 12, " 1.23456E+02"},
      {9.96, 8, " 1.0E+01"},
      {0.0, 9, " 0.00E+00"},
      {-0.0, 9, " 0.00E+00"},
      {0.125, 9, " 1.25E-01"},
      {0.0125, 8, " 1.3E-02"},  // 0.0125 lies just above the half
  };
  for (const Case& c : cases) EXPECT_EQ(rn::FormatReal(c.v, c.width), c.text) << c.v << ":" << c.width;
  EXPECT_EQ(rn::FormatReal(-1.25), "-1.2500000000E+00");
}

TEST(FormatReal, FixedPoint) {
  struct Case {
    double v;
    int width, decimals;
    const char* text;
  };
  const Case cases[] = {
      {0.1, 0, 4, "0.1000"},
      {-0.5, 5, 4, "-0.5000"},
      {12.5, 5, 4, "12.5000"},     // never cut
      {0.1, 9, 3, "    0.100"},
      {-0.123, 9, 3, "   -0.123"},
      {0.125, 0, 2, "0.13"},       // exactly half: away from zero
      {-0.125, 0, 2, "-0.13"},
      {2.5, 0, 0, "3"},
      {-2.5, 0, 0, "-3"},
      {0.5, 2, 0, " 1"},
      {0.49, 2, 0, " 0"},
      {99.995, 0, 2, "100.00"},    // the double lies just above the half
      {9.995, 0, 2, "9.99"},       // the double lies just below the half
      {1.005, 0, 2, "1.00"},
      {2.675, 0, 2, "2.67"},       // 2.67499999999999982...: so close below that
      {0.015, 0, 2, "0.01"},       // twelve decimals of it would read as the half
      {-0.00001, 0, 4, "-0.0000"},  // the sign stays, so negative values keep their width
      {-0.0, 0, 4, "0.0000"},
      {-0.00005, 0, 4, "-0.0001"},
      {1234.5678, 3, 1, "1234.6"},
      {95.0, 4, 2, "95.00"},
      {1e20, 0, 1, "100000000000000000000.0"},
      {0.0, 8, 4, "  0.0000"},
      {9.99999, 0, 3, "10.000"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(rn::FormatReal(c.v, c.width, c.decimals), c.text) << c.v << ":" << c.width << ":" << c.decimals;
}

TEST(ParseReal, Accepts) {
  struct Case {
    const char* text;
    double v;
  };
  const Case cases[] = {
      {"0.5", 0.5},     {"  0.5", 0.5},   {"-0.25", -0.25}, {"+3", 3.0},      {"1E-2", 0.01},
      {"1e2", 100.0},   {".5", 0.5},      {"5.", 5.0},      {"-.5", -0.5},    {"1.5E+3", 1500.0},
      {"007", 7.0},     {"0", 0.0},       {"-0", 0.0},      {"12", 12.0},     {"2.5E-3", 0.0025},
      {"1e0", 1.0},     {"0.1000000000000000000000000000001", 0.1},
      {"123456789012345678901234567890", 1.2345678901234568e29},
      {"1E-400", 0.0},  {"-1e-400", 0.0}, {"0e999999999999", 0.0},
      {" 5.0000000000E-01", 0.5},
  };
  for (const Case& c : cases) {
    const auto v = rn::ParseReal(c.text);
    ASSERT_TRUE(v.has_value()) << '"' << c.text << '"';
    EXPECT_EQ(*v, c.v) << '"' << c.text << '"';
  }
}

TEST(ParseReal, Refuses) {
  const char* const cases[] = {
      "",      "   ",  "0.5 ", "abc",  "1,5",   ".",    "-",      "+",   "E5",   "1E",
      "1E+",   "1e2.5", "--1",  "+-1",  "0x10",  "inf",  "nan",    "1 2", "\t1",  "1\n",
      "1e400", "-1e400", "1e99999999999999", "5$", "1.2.3", "1e-", "$10", "- 1", "1E 2",
  };
  for (const char* c : cases) EXPECT_FALSE(rn::ParseReal(c).has_value()) << '"' << c << '"';
}

TEST(ParseReal, EmbeddedNulIsNoNumber) {
  EXPECT_FALSE(rn::ParseReal(std::string_view("1\0", 2)).has_value());
}

TEST(ParseReal6, RangeOfTheReal) {
  EXPECT_EQ(rn::ParseReal6("0.1"), rn::Real6(0.1));
  EXPECT_EQ(rn::ParseReal6("1E38"), rn::Real6(1e38));
  EXPECT_EQ(rn::ParseReal6("-1.7E38"), rn::Real6(-1.7e38));
  EXPECT_EQ(rn::ParseReal6("1E-39"), rn::Real6(0.0));  // below the range: 0
  EXPECT_FALSE(rn::ParseReal6("1E39").has_value());   // beyond it: no number, not an overflow
  EXPECT_FALSE(rn::ParseReal6("-2E38").has_value());
  EXPECT_FALSE(rn::ParseReal6("x").has_value());
}

TEST(ParseInt, Table) {
  struct Case {
    const char* text;
    std::optional<int64_t> v;
  };
  const Case cases[] = {
      {"42", 42},
      {"  -7", -7},
      {"+3", 3},
      {"007", 7},
      {"9223372036854775807", INT64_MAX},
      {"-9223372036854775808", INT64_MIN},
      {"9223372036854775808", std::nullopt},
      {"-9223372036854775809", std::nullopt},
      {"99999999999999999999999", std::nullopt},
      {"1.0", std::nullopt},
      {"", std::nullopt},
      {" ", std::nullopt},
      {"1 ", std::nullopt},
      {"-", std::nullopt},
      {"$10", std::nullopt},
      {"1e3", std::nullopt},
      {"0x1", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(rn::ParseInt(c.text), c.v) << '"' << c.text << '"';
}

}  // namespace
