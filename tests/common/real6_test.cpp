/*
 * Checks a six-byte real type bit for bit: its byte layout both ways, the rounding of doubles to
 * 40 significant bits, the limits of its range, its arithmetic, the math functions and the
 * conversion to integers. Many expected values are exact literals. For the arithmetic they come
 * from a second calculation in 128-bit integers, which takes the operands apart with Split,
 * computes exactly and rounds once in RoundRef. Random operands come from generators with fixed
 * seeds, so a failing case repeats on the next run.
 */
#include "common/real6.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "common/random.h"

namespace {

using rn::Real6;

std::string Hex(const Real6::Bytes& b) {
  std::string s;
  // Room for a space, two hex digits and the closing NUL.
  char buf[4];
  for (size_t i = 0; i < b.size(); ++i) {
    std::snprintf(buf, sizeof buf, i ? " %02X" : "%02X", b[i]);
    s += buf;
  }
  return s;
}

TEST(Real6, BytesBothWays) {
  struct Case {
    double value;
    Real6::Bytes bytes;
  };
  // Byte 0 is the exponent plus 129, bytes 1 to 5 hold the fraction from its lowest bits up, and
  // the top bit of byte 5 is the sign. For example 85 = 1.328125 * 2^6 gives 129 + 6 = 0x87, and
  // 0.328125 * 128 = 42 = 0x2A in the last byte. The leading 1 of the mantissa is not stored.
  const Case cases[] = {
      {1.0, {0x81, 0, 0, 0, 0, 0x00}},
      {-1.0, {0x81, 0, 0, 0, 0, 0x80}},
      {0.5, {0x80, 0, 0, 0, 0, 0x00}},
      {85.0, {0x87, 0, 0, 0, 0, 0x2A}},
      {2.0, {0x82, 0, 0, 0, 0, 0x00}},
      {-1.5, {0x81, 0, 0, 0, 0, 0xC0}},
      {0.0, {0, 0, 0, 0, 0, 0}},
      // 0.1 rounded to 40 bits: 0.10000000000002274
      {0.10000000000002274, {0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}},
      {-0.10000000000002274, {0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0xCC}},
      {3.1415926535883045, {0x82, 0x21, 0xA2, 0xDA, 0x0F, 0x49}},
      {Real6::kMax, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
      {-Real6::kMax, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {Real6::kMin, {0x01, 0, 0, 0, 0, 0x00}},
      {-Real6::kMin, {0x01, 0, 0, 0, 0, 0x80}},
      {1.0 + 1.0 / 549755813888.0, {0x81, 0x01, 0, 0, 0, 0x00}},  // 1 + 2^-39, lowest fraction bit
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Hex(Real6(c.value).ToBytes()), Hex(c.bytes)) << c.value;
    EXPECT_EQ(Real6::FromBytes(c.bytes).Value(), c.value) << Hex(c.bytes);
  }
}

TEST(Real6, ExponentByteZeroMeansZero) {
  for (const Real6::Bytes b : {Real6::Bytes{0, 1, 2, 3, 4, 5}, Real6::Bytes{0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
                               Real6::Bytes{0, 0, 0, 0, 0, 0x80}}) {
    const Real6 r = Real6::FromBytes(b);
    EXPECT_EQ(r.Value(), 0.0);
    // -0.0 == 0.0 holds for doubles, so the comparison above cannot see a negative zero; the sign
    // bit has to be asked for.
    EXPECT_FALSE(std::signbit(r.Value()));
    EXPECT_EQ(Hex(r.ToBytes()), "00 00 00 00 00 00");
  }
  // Zero is always +0: negating it and rounding -0 both give the zero bytes.
  EXPECT_EQ(Hex((-Real6(0.0)).ToBytes()), "00 00 00 00 00 00");
  EXPECT_FALSE(std::signbit(Real6(-0.0).Value()));
  EXPECT_FALSE(std::signbit((-Real6(0.0)).Value()));
}

TEST(Real6, EveryBytePatternRoundTrips) {
  rn::Random rnd(7);
  for (int i = 0; i < 20000; ++i) {
    Real6::Bytes b;
    for (auto& x : b) x = static_cast<uint8_t>(rnd.Below(256));
    // With exponent byte 0 the pattern reads as zero and is written back as six zero bytes, so
    // only patterns with another exponent can round-trip.
    if (b[0] == 0) b[0] = 1;
    const Real6 r = Real6::FromBytes(b);
    ASSERT_EQ(Hex(r.ToBytes()), Hex(b));
    ASSERT_EQ(Real6(r.Value()), r);  // already a Real6 value: no rounding
  }
}

TEST(Real6, RoundsTo40BitsTiesToEven) {
  const double u = 1.0 / 549755813888.0;  // 2^-39, one unit of the last bit at 1
  struct Case {
    double in, out;
  };
  // A double has 53 bits, so next to 1 it holds u/2 and u/1024 exactly and the inputs lie
  // precisely on, above or below the halfway point.
  const Case cases[] = {
      {0.1, 0.10000000000002274},
      {1.0 + u / 2, 1.0},                  // halfway: to the even neighbour, down
      {1.0 + 3 * u / 2, 1.0 + 2 * u},      // halfway: to the even neighbour, up
      {1.0 + u / 2 + u / 1024, 1.0 + u},   // above halfway
      {1.0 + u / 2 - u / 1024, 1.0},       // below halfway
      {-(1.0 + 3 * u / 2), -(1.0 + 2 * u)},
      {2.0 - u / 4, 2.0},                  // carries into the exponent
      {1.0 / 3.0, 0.3333333333334849},
  };
  for (const Case& c : cases) EXPECT_EQ(Real6(c.in).Value(), c.out) << c.in;
  // 0.1 through its bytes is the same real as Real6(0.1).
  const Real6 tenth = 0.1;
  EXPECT_EQ(Real6::FromBytes(tenth.ToBytes()), Real6(0.1));
  EXPECT_NE(tenth.Value(), 0.1);
}

TEST(Real6, RangeOverflowAndUnderflow) {
  const double max = Real6::kMax, min = Real6::kMin;
  EXPECT_EQ(Real6(max).Value(), max);
  // The factor is 1 + 2^-42. The last bit of the largest value is worth 2^87, and the excess is
  // just under 2^85, a quarter of that.
  EXPECT_EQ(Real6(max * (1 + 1.0 / 4398046511104.0)).Value(), max);  // + quarter unit: rounds back
  EXPECT_THROW(Real6(std::ldexp(2.0, 126) - std::ldexp(1.0, 86)), rn::Real6Overflow);  // halfway: rounds to 2^127
  EXPECT_THROW(Real6(1e39), rn::Real6Overflow);
  EXPECT_THROW(Real6(-1e39), rn::Real6Overflow);
  EXPECT_THROW(Real6{std::numeric_limits<double>::infinity()}, rn::Real6Overflow);
  EXPECT_THROW(Real6(-std::numeric_limits<double>::infinity()), rn::Real6Overflow);
  EXPECT_THROW(Real6{std::numeric_limits<double>::quiet_NaN()}, rn::Real6Overflow);
  EXPECT_THROW(Real6(max) * Real6(2.0), rn::Real6Overflow);
  EXPECT_THROW(Real6(max) + Real6(max), rn::Real6Overflow);
  EXPECT_THROW(Real6(1.0) / Real6(0.0), rn::Real6Overflow);
  EXPECT_THROW(Real6(0.0) / Real6(0.0), rn::Real6Overflow);
  try {
    Real6(1e39);
    ADD_FAILURE() << "no overflow";
  } catch (const rn::Real6Overflow& e) {
    EXPECT_STREQ(e.what(), "Floating point overflow");
  }

  EXPECT_EQ(Real6(min).Value(), min);
  // Rounding comes before the underflow check: this value lies below the smallest one, but rounded
  // to 40 bits it is that smallest value and is kept. Half the smallest is already a 40-bit
  // number, so nothing lifts it and it becomes 0.
  EXPECT_EQ(Real6(min * (1 - 1.0 / 4398046511104.0)).Value(), min);  // rounds up onto the smallest
  EXPECT_EQ(Real6(min / 2).Value(), 0.0);
  EXPECT_EQ(Real6(-min / 2).Value(), 0.0);
  EXPECT_EQ(Real6(1e-300).Value(), 0.0);
  EXPECT_EQ((Real6(min) / Real6(4.0)).Value(), 0.0);
  EXPECT_EQ((Real6(1e-30) * Real6(1e-30)).Value(), 0.0);
}

// Exact reference arithmetic on the 40-bit mantissas, to check that each
// result is rounded once from the exact value and not twice (to a double
// and then to 40 bits).
using U128 = unsigned __int128;

// A real taken apart into integers, so that the reference functions can work without any rounding
// of their own.
struct Parts {
  bool negative;
  uint64_t mant;  // 40 bits, top bit set
  int exp;        // value = mant * 2^exp
};

Parts Split(Real6 r) {
  int e = 0;
  // frexp gives m in [0.5, 1), and a Real6 has at most 40 significant bits, so m * 2^40 is a whole
  // number and the cast loses nothing. For 1.0, m is 0.5 and e is 1, which gives mant = 2^39 and
  // exp = -39.
  const double m = std::frexp(std::fabs(r.Value()), &e);
  return {r.Value() < 0, static_cast<uint64_t>(std::ldexp(m, 40)), e - 40};
}

int BitLength(U128 x) {
  int n = 0;
  while (x) {
    ++n;
    x >>= 1;
  }
  return n;
}

// Rounds (q + a sticky bit below it) * 2^exp to 40 bits, ties to even.
double RoundRef(bool negative, U128 q, bool sticky, int exp) {
  // Zero has no top bit to align to 40 bits; it is answered here as +0, whatever the sign flag
  // says.
  if (q == 0) return 0.0;
  const int shift = BitLength(q) - 40;
  if (shift > 0) {
    const U128 rest = q & ((U128(1) << shift) - 1);
    const U128 half = U128(1) << (shift - 1);
    q >>= shift;
    exp += shift;
    // The sticky bit matters only on a tie: below half, the rest stays below half even with a bit
    // added underneath. With q = 2^40 + 1, rest and half are both 1 and the kept 2^39 is even, so
    // it stays; with sticky set it becomes 2^39 + 1. A carry up to 2^40 does no harm, since a
    // double holds that exactly.
    if (rest > half || (rest == half && (sticky || (q & 1)))) ++q;
  } else {
    // This branch drops no bits and does not look at sticky, so a caller that may pass a sticky
    // bit has to supply at least 41 bits.
    q <<= -shift;
    exp += shift;
  }
  const double v = std::ldexp(static_cast<double>(q), exp);
  return negative ? -v : v;
}

double RefMul(Real6 a, Real6 b) {
  const Parts x = Split(a), y = Split(b);
  // Two 40-bit mantissas multiply to at most 80 bits, so the product is exact and needs no sticky
  // bit.
  return RoundRef(x.negative != y.negative, U128(x.mant) * y.mant, false, x.exp + y.exp);
}

double RefDiv(Real6 a, Real6 b) {
  const Parts x = Split(a), y = Split(b);
  // The shifted dividend stays below 2^120 and fits. Divided by less than 2^40 it leaves a
  // quotient of at least 80 bits, far more than the 40 kept, and a nonzero remainder becomes the
  // sticky bit. The divisor must not be zero.
  const U128 n = U128(x.mant) << 80;
  return RoundRef(x.negative != y.negative, n / y.mant, n % y.mant != 0, x.exp - 80 - y.exp);
}

double RefAdd(Real6 a, Real6 b) {
  const Parts x = Split(a), y = Split(b);
  const int low = std::min(x.exp, y.exp);  // exponents differ by at most 80 in the tests
  // Both mantissas are brought to the lower exponent by shifting left, which loses nothing. At a
  // distance of 80 the larger one takes 120 bits, which still leaves room for the carry and the
  // sign.
  const __int128 sx = __int128(x.mant) << (x.exp - low), sy = __int128(y.mant) << (y.exp - low);
  const __int128 s = (x.negative ? -sx : sx) + (y.negative ? -sy : sy);
  return RoundRef(s < 0, static_cast<U128>(s < 0 ? -s : s), false, low);
}

double RefSqrt(Real6 a) {
  Parts x = Split(a);
  // Make the exponent even and the radicand about 2^80, so the root has 40
  // or 41 bits.
  U128 n = U128(x.mant) << 42;
  int exp = x.exp - 42;
  // For a negative odd exponent the remainder is -1, which also counts as true. Doubling n makes
  // up for the lowered exponent, and exp / 2 is then exact.
  if (exp % 2) {
    n <<= 1;
    --exp;
  }
  U128 root = 0;
  // Builds the largest root whose square does not exceed n, trying bits from the top down. t stays
  // below 2^64, so t * t cannot overflow 128 bits.
  for (int bit = 63; bit >= 0; --bit) {
    const U128 t = root | (U128(1) << bit);
    if (t * t <= n) root = t;
  }
  // mant is at least 2^39, so n is at least 2^81 and the root has 41 bits or more. That leaves a
  // rounding bit below the 40 kept, and an inexact root sets the sticky bit.
  return RoundRef(false, root, root * root != n, exp / 2);
}

// Gives a random sign, an exponent from -max_exp to max_exp and a full 40-bit mantissa. The
// mantissa is 2^39 plus 39 random bits, so the value is never zero, which the division in the test
// relies on, and the conversion to Real6 rounds nothing.
Real6 RandomReal(rn::Random& rnd, int max_exp) {
  const uint64_t frac = (uint64_t(rnd.Below(1u << 31)) << 8) | rnd.Below(256);
  const double mant = 549755813888.0 + static_cast<double>(frac);
  const int e = static_cast<int>(rnd.Below(2 * max_exp + 1)) - max_exp;
  const double v = std::ldexp(mant, e - 39);
  return Real6(rnd.Below(2) ? -v : v);
}

TEST(Real6, ArithmeticIsRoundedOnceFromTheExactResult) {
  rn::Random rnd(2024);
  int mul_double_rounding = 0, div_double_rounding = 0, add_double_rounding = 0, sqrt_double_rounding = 0;
  for (int i = 0; i < 300000; ++i) {
    const Real6 a = RandomReal(rnd, 20), b = RandomReal(rnd, 20);
    ASSERT_EQ((a * b).Value(), RefMul(a, b)) << a.Value() << " * " << b.Value();
    ASSERT_EQ((a / b).Value(), RefDiv(a, b)) << a.Value() << " / " << b.Value();
    ASSERT_EQ((a + b).Value(), RefAdd(a, b)) << a.Value() << " + " << b.Value();
    ASSERT_EQ((a - b).Value(), RefAdd(a, -b)) << a.Value() << " - " << b.Value();
    // Sqrt throws for negative operands, so the sign is taken off first.
    ASSERT_EQ(rn::Sqrt(rn::Abs(a)).Value(), RefSqrt(rn::Abs(a))) << a.Value();
    // Rounding the double result again would differ in these cases:
    mul_double_rounding += Real6::Round(a.Value() * b.Value()) != RefMul(a, b);
    div_double_rounding += Real6::Round(a.Value() / b.Value()) != RefDiv(a, b);
    add_double_rounding += Real6::Round(a.Value() + b.Value()) != RefAdd(a, b);
    sqrt_double_rounding += Real6::Round(std::sqrt(std::fabs(a.Value()))) != RefSqrt(rn::Abs(a));
  }
  // The sample holds cases where a result rounded twice would be wrong, so
  // the checks above cover them.
  EXPECT_GT(mul_double_rounding, 0);
  EXPECT_GT(div_double_rounding, 0);
  EXPECT_GT(add_double_rounding, 0);
  EXPECT_GT(sqrt_double_rounding, 0);
}

TEST(Real6, SumJustAboveHalfwayRoundsUp) {
  // 1 + 2^-40 + 2^-79: the double sum loses the 2^-79 and lands halfway.
  const Real6 one = 1.0;
  const Real6 small = std::ldexp(1.0 + std::ldexp(1.0, -39), -40);
  EXPECT_EQ((one + small).Value(), 1.0 + std::ldexp(1.0, -39));
  EXPECT_EQ((one - (-small)).Value(), 1.0 + std::ldexp(1.0, -39));
}

TEST(Real6, MixedExpressionsWithDoubles) {
  Real6 r = 0.1;  // implicit, rounded
  EXPECT_EQ(r.Value(), 0.10000000000002274);
  EXPECT_EQ((r * 2.0).Value(), 2 * 0.10000000000002274);
  EXPECT_EQ((2.0 * r).Value(), 2 * 0.10000000000002274);
  EXPECT_EQ((r + 1).Value(), Real6::Round(1.10000000000002274));
  EXPECT_EQ((1 - r).Value(), Real6::Round(1 - 0.10000000000002274));
  EXPECT_EQ((r / 4).Value(), 0.10000000000002274 / 4);
  EXPECT_TRUE(r < 0.5);
  EXPECT_TRUE(r == 0.1);  // 0.1 becomes a Real6 for the comparison
  EXPECT_TRUE(r > 0);
  r += 0.2;
  // These two 40-bit values have close exponents, so their sum is exact as a double and the
  // expected value is rounded just once.
  EXPECT_EQ(r, Real6(Real6(0.1).Value() + Real6(0.2).Value()));
  r *= 10;
  r -= 3;
  // The 40-bit steps around 3 are 2^-38, about 3.6e-12, so 0.3 * 10 - 3 may leave a few such steps
  // instead of a clean 0.
  EXPECT_NEAR(r.Value(), 0.0, 1e-11);
  r /= 2.0;
  EXPECT_EQ(-Real6(1.5), Real6(-1.5));
  EXPECT_EQ(static_cast<double>(Real6(0.5)), 0.5);
}

TEST(Real6, MathFunctions) {
  EXPECT_EQ(rn::Sqrt(4.0), Real6(2.0));
  EXPECT_EQ(rn::Sqrt(2.0).Value(), Real6::Round(std::sqrt(2.0)));
  EXPECT_EQ(rn::Sqrt(0.0), Real6(0.0));
  EXPECT_EQ(rn::Exp(0.0), Real6(1.0));
  EXPECT_EQ(rn::Exp(1.0).Value(), Real6::Round(std::exp(1.0)));
  EXPECT_EQ(rn::Exp(-100.0), Real6(0.0));  // below the range: 0
  // e^100 is about 2.7e43, beyond the largest value of about 1.7e38.
  EXPECT_THROW(rn::Exp(100.0), rn::Real6Overflow);
  EXPECT_EQ(rn::Ln(1.0), Real6(0.0));
  EXPECT_EQ(rn::Ln(8.0).Value(), Real6::Round(std::log(8.0)));
  EXPECT_EQ(rn::Abs(-2.5), Real6(2.5));
  EXPECT_EQ(rn::Abs(2.5), Real6(2.5));
  EXPECT_EQ(rn::Sqr(-3.0), Real6(9.0));
  EXPECT_EQ(rn::Sqr(0.1).Value(), RefMul(0.1, 0.1));
  EXPECT_EQ(rn::Sin(0.0), Real6(0.0));
  EXPECT_EQ(rn::Sin(1.0).Value(), Real6::Round(std::sin(Real6(1.0).Value())));
  EXPECT_EQ(rn::Cos(0.0), Real6(1.0));
  EXPECT_EQ(rn::Cos(2.0).Value(), Real6::Round(std::cos(2.0)));
  EXPECT_EQ(rn::ArcTan(1.0).Value(), Real6::Round(std::atan(1.0)));
  EXPECT_NEAR(4 * rn::ArcTan(1.0).Value(), 3.14159265359, 1e-11);

  // -1e-30 is well inside the range and does not round to zero, so even a tiny negative operand
  // must be refused.
  for (const double bad : {-1.0, -1e-30}) {
    try {
      rn::Sqrt(bad);
      ADD_FAILURE() << "Sqrt(" << bad << ")";
    } catch (const std::domain_error& e) {
      EXPECT_STREQ(e.what(), "Invalid floating point operation");
    }
  }
  for (const double bad : {0.0, -1.0}) {
    try {
      rn::Ln(bad);
      ADD_FAILURE() << "Ln(" << bad << ")";
    } catch (const std::domain_error& e) {
      EXPECT_STREQ(e.what(), "Invalid floating point operation");
    }
  }
}

TEST(Real6, RoundAndTrunc) {
  struct Case {
    double v;
    int64_t round, trunc;
  };
  // Halves go away from zero here, 2.5 to 3 and -2.5 to -3, unlike the ties to even used when a
  // double is rounded to a Real6. Trunc just drops the fraction.
  const Case cases[] = {
      {0.0, 0, 0},     {0.49999999999, 0, 0}, {0.5, 1, 0},   {1.5, 2, 1},      {2.5, 3, 2},
      {-0.5, -1, 0},   {-2.5, -3, -2},        {-2.7, -3, -2}, {2.7, 3, 2},     {9.5, 10, 9},
      {1e11 + 0.5, 100000000001, 100000000000},  // 38 bits: still exact in a Real6
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rn::Round(c.v), c.round) << c.v;
    EXPECT_EQ(rn::Trunc(c.v), c.trunc) << c.v;
  }
  // Near 9.2e18 a Real6 moves in steps of 2^23, so the expected integer is taken from the rounded
  // value and not from the literal.
  EXPECT_EQ(rn::Trunc(-9.2e18), static_cast<int64_t>(Real6(-9.2e18).Value()));
  EXPECT_THROW(rn::Round(1e30), rn::Real6Overflow);
  EXPECT_THROW(rn::Trunc(-1e30), rn::Real6Overflow);
  // The limit is that of int64_t, about 9.22e18, and not that of the Real6 itself.
  EXPECT_THROW(rn::Round(9.3e18), rn::Real6Overflow);
}

}  // namespace
