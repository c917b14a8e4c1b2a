// Real6: the 6-byte floating-point real in which the DOS programs compute
// and in which the digit programs store their network files.
//
// Layout: byte 0 is the exponent with bias 129 (0 means the value 0,
// whatever the other bytes hold); bytes 1 to 5 hold the 39-bit fraction with
// an implied leading 1, least significant byte first; the top bit of byte 5
// is the sign. So 1.0 is 81 00 00 00 00 00, -1.0 is 81 00 00 00 00 80,
// 0.5 is 80 00 00 00 00 00 and 85 is 87 00 00 00 00 2A.
//
// A Real6 holds a double that is always exactly representable as a 6-byte
// real: 40 significant bits, magnitude between 2^-128 and (2 - 2^-39) * 2^126,
// or zero (always +0). Every arithmetic result is the exact result rounded
// once to that precision (to nearest, ties to even); a result too large
// raises Real6Overflow, one too small becomes 0.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <stdexcept>

namespace rn {

class Real6Overflow : public std::overflow_error {
 public:
  Real6Overflow() : std::overflow_error("Floating point overflow") {}
};

class Real6 {
 public:
  using Bytes = std::array<uint8_t, 6>;

  // The largest magnitude, (2 - 2^-39) * 2^126 (about 1.7e38), and the
  // smallest one that is not 0, 2^-128 (about 2.9e-39).
  static constexpr double kMax = (2.0 - 1.0 / 549755813888.0) *
                                 85070591730234615865843651857942052864.0;
  static constexpr double kMin = 1.0 / 340282366920938463463374607431768211456.0;

  constexpr Real6() = default;
  // Rounds v to the 6-byte real's precision and range. NaN and infinities
  // raise Real6Overflow.
  Real6(double v);  // NOLINT(google-explicit-constructor): a real is a number

  double Value() const { return v_; }
  explicit operator double() const { return v_; }

  // Every byte pattern is a valid real, so FromBytes never fails.
  static Real6 FromBytes(const Bytes& b);
  Bytes ToBytes() const;

  static double Round(double v);  // the rounding that every result gets

  friend Real6 operator+(Real6 a, Real6 b) { return Add(a.v_, b.v_); }
  friend Real6 operator-(Real6 a, Real6 b) { return Add(a.v_, -b.v_); }
  friend Real6 operator*(Real6 a, Real6 b) { return Mul(a.v_, b.v_); }
  // Division by zero raises Real6Overflow (the run time's answer to it is a
  // floating-point error as well).
  friend Real6 operator/(Real6 a, Real6 b) { return Div(a.v_, b.v_); }
  Real6 operator-() const { Real6 r; r.v_ = v_ == 0.0 ? 0.0 : -v_; return r; }
  Real6 operator+() const { return *this; }
  Real6& operator+=(Real6 o) { return *this = *this + o; }
  Real6& operator-=(Real6 o) { return *this = *this - o; }
  Real6& operator*=(Real6 o) { return *this = *this * o; }
  Real6& operator/=(Real6 o) { return *this = *this / o; }

  friend bool operator==(Real6 a, Real6 b) { return a.v_ == b.v_; }
  friend auto operator<=>(Real6 a, Real6 b) { return a.v_ <=> b.v_; }

 private:
  friend Real6 Sqrt(Real6 v);
  static Real6 Exact(double v) { Real6 r; r.v_ = v; return r; }
  static Real6 Add(double a, double b);
  static Real6 Mul(double a, double b);
  static Real6 Div(double a, double b);

  double v_ = 0.0;
};

// The run time's functions, each result rounded to a Real6.
Real6 Sqrt(Real6 v);  // v < 0 raises std::domain_error ("Invalid floating point operation")
Real6 Exp(Real6 v);   // a result too large raises Real6Overflow
Real6 Ln(Real6 v);    // v <= 0 raises std::domain_error
Real6 Abs(Real6 v);
Real6 Sqr(Real6 v);
Real6 Sin(Real6 v);
Real6 Cos(Real6 v);
Real6 ArcTan(Real6 v);
// Whole numbers; a result outside the 64-bit range raises Real6Overflow.
int64_t Round(Real6 v);  // nearest, halves away from zero
int64_t Trunc(Real6 v);  // towards zero

}  // namespace rn
