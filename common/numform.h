// Number forms of the DOS programs' output: the text that Write gives a
// whole number or a real with a width and decimals, and the 17-character
// real form of their data files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rn {

// The 17-character real form: a blank (value 0 or more, -0 included) or "-",
// one digit, ".", ten digits, "E", the exponent's sign and two digits; the
// value rounded half up to 11 significant digits. 0.5 -> " 5.0000000000E-01".
std::string Real17(double v);

// Write(v:width) of a whole number: right-aligned in width columns, never cut.
std::string FormatInt(int64_t v, int width = 0);

// Write(v) of a real without width: the 17-character form.
// Write(v:width): scientific form in width columns (at least 8, as many
// fraction digits as fit, at most 10). Write(v:width:decimals): fixed point,
// right-aligned, never cut. decimals < 0 means "not given".
std::string FormatReal(double v, int width = 17, int decimals = -1);

// Reads a decimal number as the DOS programs' Val does: optional sign,
// digits with an optional point and fraction, optional exponent (E or e,
// sign, digits). Leading blanks are skipped; anything else, a trailing blank
// included, makes it no number. Also used for the programs' data files.
std::optional<double> ParseReal(std::string_view text);
// A whole number in the same manner (optional sign, digits; $ for hex is not taken).
std::optional<int64_t> ParseInt(std::string_view text);

}  // namespace rn
