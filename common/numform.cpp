#include "common/numform.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "common/warnings.h"

namespace rn {
namespace {

// printf's %e and %f give the digits of a double's exact value rounded to
// nearest at the asked position. To round half away from zero instead, the
// digits are printed with ten more places: the first extra digit decides,
// unless the extra digits read exactly 5000000000, where the printed value
// may itself have been rounded onto the half. Then the value is printed in
// full (a double's exact expansion has at most 767 significant digits and
// 1074 decimals), which is rare and still exact.
constexpr int kGuard = 10;
constexpr std::string_view kHalf = "5000000000";

std::string Print(const char* format, int precision, double a) {
  const int n = std::snprintf(nullptr, 0, format, precision, a);
  std::vector<char> buf(static_cast<size_t>(n) + 1);
  std::snprintf(buf.data(), buf.size(), format, precision, a);
  return std::string(buf.data(), static_cast<size_t>(n));
}

// Adds one unit in the last place of a string of decimal digits; returns
// true when the carry runs out of the front (all nines became zeros).
bool Increment(std::string& digits) {
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  return true;
}

// a > 0 and finite: sig significant digits of a, rounded half away from
// zero, and the decimal exponent of the first one.
struct Scientific {
  std::string digits;
  int exponent;
};

Scientific RoundScientific(double a, int sig) {
  auto split = [](const std::string& s, std::string& digits, int& exponent) {
    // s is "d.ddd...e+XX"
    const size_t e = s.find('e');
    digits = s.substr(0, 1) + s.substr(2, e - 2);
    exponent = std::atoi(s.c_str() + e + 1);
  };
  std::string digits;
  int exponent = 0;
  split(Print("%.*e", sig - 1 + kGuard, a), digits, exponent);
  if (std::string_view(digits).substr(static_cast<size_t>(sig), kGuard) == kHalf)
    split(Print("%.*e", 800, a), digits, exponent);
  const bool up = digits[static_cast<size_t>(sig)] >= '5';
  digits.resize(static_cast<size_t>(sig));
  if (up && Increment(digits)) {
    RN_GCC12_FALSE_RESTRICT(digits = "1" + std::string(static_cast<size_t>(sig - 1), '0');)
    ++exponent;
  }
  return {digits, exponent};
}

// a >= 0 and finite: a with dec decimals, rounded half away from zero, as
// integer digits and decimal digits with no point between.
struct Fixed {
  std::string whole;
  std::string fraction;
};

Fixed RoundFixed(double a, int dec) {
  auto split = [](const std::string& s, Fixed& f) {
    const size_t p = s.find('.');
    f.whole = s.substr(0, p);
    f.fraction = s.substr(p + 1);
  };
  Fixed f;
  split(Print("%.*f", dec + kGuard, a), f);
  if (std::string_view(f.fraction).substr(static_cast<size_t>(dec), kGuard) == kHalf)
    split(Print("%.*f", dec + 1100, a), f);
  const bool up = f.fraction[static_cast<size_t>(dec)] >= '5';
  f.fraction.resize(static_cast<size_t>(dec));
  if (up) {
    std::string all = f.whole + f.fraction;
    if (Increment(all)) all.insert(all.begin(), '1');
    f.whole = all.substr(0, all.size() - static_cast<size_t>(dec));
    f.fraction = all.substr(all.size() - static_cast<size_t>(dec));
  }
  return f;
}

std::string PadLeft(std::string s, int width) {
  if (width > 0 && s.size() < static_cast<size_t>(width))
    s.insert(0, static_cast<size_t>(width) - s.size(), ' ');
  return s;
}

// The scientific form with frac fraction digits (1 to 10):
// sign or blank, d, ".", frac digits, "E", sign, two digits.
std::string ScientificForm(double v, int frac) {
  const size_t length = static_cast<size_t>(frac) + 7;
  if (std::isnan(v)) return PadLeft("NaN", static_cast<int>(length));
  const char sign = v < 0.0 ? '-' : ' ';
  const double a = std::fabs(v);
  std::string digits(static_cast<size_t>(frac) + 1, '0');
  int exponent = 0;
  bool zero = a == 0.0;
  if (!zero) {
    if (std::isinf(a)) {
      digits.assign(digits.size(), '9');
      exponent = 99;
    } else {
      Scientific s = RoundScientific(a, frac + 1);
      digits = std::move(s.digits);
      exponent = s.exponent;
      if (exponent > 99) {
        digits.assign(digits.size(), '9');
        exponent = 99;
      } else if (exponent < -99) {
        zero = true;
      }
    }
  }
  std::string out;
  out.reserve(length);
  if (zero) {
    out = " 0." + std::string(static_cast<size_t>(frac), '0') + "E+00";
    return out;
  }
  out += sign;
  out += digits[0];
  out += '.';
  out.append(digits, 1);
  out += 'E';
  out += exponent < 0 ? '-' : '+';
  const int e = std::abs(exponent);
  out += static_cast<char>('0' + e / 10);
  out += static_cast<char>('0' + e % 10);
  return out;
}

std::string FixedForm(double v, int decimals) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0.0 ? "-Inf" : "Inf";
  const Fixed f = RoundFixed(std::fabs(v), decimals);
  std::string out;
  // A negative value keeps its sign even when its digits round to zero, as
  // the run time writes it: -0.00001:0:4 is "-0.0000".
  if (v < 0.0) out += '-';
  out += f.whole;
  if (decimals > 0) {
    out += '.';
    out += f.fraction;
  }
  return out;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string Real17(double v) { return ScientificForm(v, 10); }

std::string FormatInt(int64_t v, int width) { return PadLeft(std::to_string(v), width); }

std::string FormatReal(double v, int width, int decimals) {
  if (decimals >= 0) return PadLeft(FixedForm(v, decimals), width);
  const int frac = width - 7 < 1 ? 1 : (width - 7 > 10 ? 10 : width - 7);
  return PadLeft(ScientificForm(v, frac), width);
}

std::optional<double> ParseReal(std::string_view text) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const size_t start = i;
  // Mantissa: digits, optional point and digits; at least one digit.
  int lead = 0;  // decimal position of the first non-zero digit (1 = units)
  bool nonzero = false;
  size_t mantissa_digits = 0;
  int whole_digits = 0;
  for (; i < n && IsDigit(text[i]); ++i, ++mantissa_digits) {
    if (nonzero || text[i] != '0') {
      nonzero = true;
      ++whole_digits;
    }
  }
  lead = whole_digits;
  if (i < n && text[i] == '.') {
    ++i;
    for (; i < n && IsDigit(text[i]); ++i, ++mantissa_digits) {
      if (!nonzero) {
        if (text[i] != '0') nonzero = true;
        else --lead;
      }
    }
  }
  if (mantissa_digits == 0) return std::nullopt;
  // Exponent: E or e, optional sign, at least one digit.
  long long exponent = 0;
  if (i < n && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool exp_negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) exp_negative = text[i++] == '-';
    const size_t exp_start = i;
    for (; i < n && IsDigit(text[i]); ++i) {
      if (exponent < 1000000000) exponent = exponent * 10 + (text[i] - '0');
    }
    if (i == exp_start) return std::nullopt;
    if (exp_negative) exponent = -exponent;
  }
  if (i != n) return std::nullopt;  // trailing blank or any other character

  double value = 0.0;
  const auto r =
      std::from_chars(text.data() + start, text.data() + n, value, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    // Too large or too small for a double: the first digit's position and
    // the exponent tell which.
    if (lead + exponent > 0) return std::nullopt;
    value = 0.0;
  } else if (r.ec != std::errc() || r.ptr != text.data() + n) {
    return std::nullopt;
  }
  if (!nonzero) value = 0.0;
  return negative ? -value : value;
}

std::optional<Real6> ParseReal6(std::string_view text) {
  const std::optional<double> v = ParseReal(text);
  if (!v) return std::nullopt;
  try {
    return Real6(*v);
  } catch (const Real6Overflow&) {
    return std::nullopt;
  }
}

Real6 Real17Value(Real6 v) {
  // Every Real6 has a 17-character form that reads back: the largest rounds
  // down to 1.7014118346E+38 and the smallest up to 2.9387358771E-39.
  return ParseReal6(Real17(v.Value())).value_or(v);
}

std::optional<int64_t> ParseInt(std::string_view text) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const size_t start = i;
  while (i < n && IsDigit(text[i])) ++i;
  if (i == start || i != n) return std::nullopt;
  // Read the magnitude as unsigned so that -9223372036854775808 fits.
  uint64_t magnitude = 0;
  const auto r = std::from_chars(text.data() + start, text.data() + n, magnitude);
  if (r.ec != std::errc() || r.ptr != text.data() + n) return std::nullopt;
  constexpr uint64_t kMaxPositive = 9223372036854775807ull;
  if (negative) {
    if (magnitude > kMaxPositive + 1) return std::nullopt;
    return magnitude == kMaxPositive + 1 ? INT64_MIN : -static_cast<int64_t>(magnitude);
  }
  if (magnitude > kMaxPositive) return std::nullopt;
  return static_cast<int64_t>(magnitude);
}

}  // namespace rn
