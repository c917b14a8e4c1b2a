#include "workbench/core/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "common/numform.h"

namespace sorvani {

std::string FormatGeneral(double v, char decimalSeparator) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
  if (v == 0) return "0";

  // 15 significant digits, correctly rounded, as d.dddddddddddddde±x
  // (to_chars ignores the C locale, which the window toolkit may have set).
  char buf[40];
  const auto r =
      std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 14);
  *r.ptr = '\0';
  std::string digits;
  digits.push_back(buf[0]);
  digits.append(buf + 2, 14);
  const int exponent = std::atoi(buf + 17);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out;
  if (v < 0) out.push_back('-');
  if (exponent >= -4 && exponent < 15) {
    if (exponent >= 0) {
      const size_t whole = static_cast<size_t>(exponent) + 1;
      if (digits.size() <= whole) {
        out += digits;
        out.append(whole - digits.size(), '0');
      } else {
        out.append(digits, 0, whole);
        out.push_back(decimalSeparator);
        out.append(digits, whole, std::string::npos);
      }
    } else {
      out.push_back('0');
      out.push_back(decimalSeparator);
      out.append(static_cast<size_t>(-exponent - 1), '0');
      out += digits;
    }
  } else {
    out.push_back(digits[0]);
    if (digits.size() > 1) {
      out.push_back(decimalSeparator);
      out.append(digits, 1, std::string::npos);
    }
    out.push_back('E');
    if (exponent < 0) out.push_back('-');
    out += std::to_string(std::abs(exponent));
  }
  return out;
}

std::optional<double> ParseGeneral(std::string_view text, char decimalSeparator) {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  // The decimal reader takes the point; the locale's separator becomes one,
  // and a point where the locale has another separator is no number.
  std::string s(text);
  for (char& c : s) {
    if (c == decimalSeparator) {
      c = '.';
    } else if (c == '.') {
      return std::nullopt;
    }
  }
  return rn::ParseReal(s);
}

std::string WeightCellText(double w, char decimalSeparator) {
  return FormatGeneral(std::trunc(w * 100000000) / 100000000, decimalSeparator);
}

std::string ErrorLabelText(double v, char decimalSeparator) {
  // nearbyint rounds halves to even in the default rounding mode.
  return FormatGeneral(std::nearbyint(v * 100000) / 100000, decimalSeparator);
}

}  // namespace sorvani
