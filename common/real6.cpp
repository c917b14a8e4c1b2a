#include "common/real6.h"

#include <bit>
#include <cmath>
#include <limits>

namespace rn {
namespace {

constexpr int kBits = 40;           // significant bits of a 6-byte real
constexpr int kBias = 129;          // exponent bias of byte 0
constexpr double kTwo39 = 549755813888.0;

std::domain_error InvalidOperation() {
  return std::domain_error("Invalid floating point operation");
}

// Rounds the exact value hi + lo to 40 significant bits, to nearest with
// ties to even, and applies the range. hi is a double result and lo the
// (tiny) part of the exact result that hi lost; only its sign matters, and
// only when hi lies exactly halfway between two 40-bit values. That way
// every result is rounded once, as if computed exactly, with no double
// rounding through the 53-bit double. lo_sign is called only in that case.
//
// The work is done on the double's bits: of its 52 fraction bits the low 13
// go, and a carry out of the fraction steps the exponent, as it should.
template <typename LoSign>
double RoundTo40(double hi, LoSign lo_sign) {
  constexpr int kDrop = 52 - (kBits - 1);  // 13
  constexpr uint64_t kLow = (uint64_t{1} << kDrop) - 1;
  constexpr uint64_t kHalf = uint64_t{1} << (kDrop - 1);
  constexpr uint64_t kSignBit = uint64_t{1} << 63;
  constexpr uint64_t kMaxBits = std::bit_cast<uint64_t>(Real6::kMax);
  constexpr uint64_t kMinBits = std::bit_cast<uint64_t>(Real6::kMin);

  const uint64_t bits = std::bit_cast<uint64_t>(hi);
  const uint64_t sign = bits & kSignBit;
  uint64_t mag = bits & ~kSignBit;
  if (mag >= 0x7FF0000000000000ull) throw Real6Overflow();  // infinity or NaN
  const uint64_t low = mag & kLow;
  mag -= low;
  if (low > kHalf) {
    mag += kLow + 1;
  } else if (low == kHalf) {
    // Halfway as a double: the lost part decides, else the even neighbour.
    const int lo = lo_sign();
    const int away = sign ? -lo : lo;  // lo's direction seen from the magnitude
    if (away > 0 || (away == 0 && (mag & (kLow + 1)))) mag += kLow + 1;
  }
  if (mag > kMaxBits) throw Real6Overflow();
  if (mag < kMinBits) return 0.0;  // underflow gives 0 (and -0 becomes +0)
  return std::bit_cast<double>(sign | mag);
}

int Sign(double x) { return (x > 0.0) - (x < 0.0); }

}  // namespace

double Real6::Round(double v) {
  return RoundTo40(v, [] { return 0; });
}

Real6::Real6(double v) : v_(Round(v)) {}

Real6 Real6::Add(double a, double b) {
  const double s = a + b;
  return Exact(RoundTo40(s, [&] {
    // Two-sum: the exact error of the double sum.
    const double bb = s - a;
    const double err = (a - (s - bb)) + (b - bb);
    return Sign(err);
  }));
}

Real6 Real6::Mul(double a, double b) {
  const double p = a * b;
  return Exact(RoundTo40(p, [&] { return Sign(std::fma(a, b, -p)); }));
}

Real6 Real6::Div(double a, double b) {
  if (b == 0.0) throw Real6Overflow();
  const double q = a / b;
  // a - q*b is exact; the true quotient lies beyond q on the side of its
  // sign times the sign of b.
  return Exact(RoundTo40(q, [&] { return Sign(std::fma(-q, b, a)) * Sign(b); }));
}

Real6 Real6::FromBytes(const Bytes& b) {
  if (b[0] == 0) return Real6();
  const uint64_t frac = (static_cast<uint64_t>(b[5] & 0x7F) << 32) |
                        (static_cast<uint64_t>(b[4]) << 24) | (static_cast<uint64_t>(b[3]) << 16) |
                        (static_cast<uint64_t>(b[2]) << 8) | b[1];
  const double mant = kTwo39 + static_cast<double>(frac);  // 40 bits, exact
  const double v = std::ldexp(mant, b[0] - kBias - (kBits - 1));
  return Exact((b[5] & 0x80) ? -v : v);
}

Real6::Bytes Real6::ToBytes() const {
  Bytes b{};
  if (v_ == 0.0) return b;
  int e = 0;
  const double m = std::frexp(std::fabs(v_), &e);  // v = m * 2^e, 0.5 <= m < 1
  const auto mant = static_cast<uint64_t>(std::ldexp(m, kBits));  // 2^39 .. 2^40-1
  const uint64_t frac = mant - static_cast<uint64_t>(kTwo39);
  b[0] = static_cast<uint8_t>(e - 1 + kBias);
  for (int i = 0; i < 5; ++i) b[1 + i] = static_cast<uint8_t>(frac >> (8 * i));
  if (v_ < 0.0) b[5] |= 0x80;
  return b;
}

Real6 Sqrt(Real6 v) {
  const double x = v.Value();
  if (x < 0.0) throw InvalidOperation();
  const double s = std::sqrt(x);
  // x - s*s is exact; its sign says on which side of s the true root lies.
  return Real6::Exact(RoundTo40(s, [&] { return Sign(std::fma(-s, s, x)); }));
}

Real6 Exp(Real6 v) { return Real6(std::exp(v.Value())); }

Real6 Ln(Real6 v) {
  if (v.Value() <= 0.0) throw InvalidOperation();
  return Real6(std::log(v.Value()));
}

Real6 Abs(Real6 v) { return v < Real6() ? -v : v; }
Real6 Sqr(Real6 v) { return v * v; }
Real6 Sin(Real6 v) { return Real6(std::sin(v.Value())); }
Real6 Cos(Real6 v) { return Real6(std::cos(v.Value())); }
Real6 ArcTan(Real6 v) { return Real6(std::atan(v.Value())); }

namespace {
int64_t ToInt64(double w) {
  // 2^63 is exact in a double; the range is [-2^63, 2^63).
  constexpr double kLimit = 9223372036854775808.0;
  if (!(w >= -kLimit && w < kLimit)) throw Real6Overflow();
  return static_cast<int64_t>(w);
}
}  // namespace

int64_t Round(Real6 v) { return ToInt64(std::round(v.Value())); }
int64_t Trunc(Real6 v) { return ToInt64(std::trunc(v.Value())); }

}  // namespace rn
