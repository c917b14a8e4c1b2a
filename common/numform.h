// Number forms of the DOS programs' output: the text that Write gives a
// whole number or a real with a width and decimals, and the 17-character
// real form of their data files; and the reading of typed numbers.
//
// Reals are rounded half away from zero on the decimal digits of the value's
// exact binary value (0.125 to two decimals is 0.13; 0.1, which is slightly
// above one tenth, to 17 digits is 0.10000000000000001).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/real6.h"

namespace rn {

// The 17-character real form: a blank (value 0 or more, -0 included) or "-",
// one digit, ".", ten digits, "E", the exponent's sign and two digits; the
// value rounded half up to 11 significant digits. 0.5 -> " 5.0000000000E-01",
// 9.99999999995 -> " 1.0000000000E+01".
// Beyond the two exponent digits (only doubles outside a Real6's range get
// there) the field stays 17 characters: a magnitude of 1E+100 or more,
// infinities included, is written as +-9.9999999999E+99, one that rounds
// below 1E-99 as 0. NaN is written as "NaN" right-aligned in the field, which
// no reader takes for a number.
std::string Real17(double v);
// The value that the 17-character form of v reads back as, through
// ParseReal6: what a text data file holds of v, rounded to 11 significant
// digits and then to a Real6. Taking it twice gives the same value.
Real6 Real17Value(Real6 v);

// Write(v:width) of a whole number: right-aligned in width columns, never cut.
std::string FormatInt(int64_t v, int width = 0);

// Write(v) of a real without width: the 17-character form.
// Write(v:width): the same scientific form with width - 7 fraction digits,
// at least 1 and at most 10 (so at least 8 characters), right-aligned in
// width when width is larger than 17.
// Write(v:width:decimals): fixed point with that many decimals, a "-" in
// front of a negative value (none when every written digit is 0),
// right-aligned in width, never cut. decimals < 0 means "not given".
std::string FormatReal(double v, int width = 17, int decimals = -1);

// Reads a decimal number as the DOS programs' Val does: optional sign,
// digits with an optional point and fraction, optional exponent (E or e,
// optional sign, digits). At least one digit is needed before or after the
// point, so ".5" and "5." are numbers and "." is not. Leading blanks are
// skipped; anything else, a trailing blank included, makes it no number; so
// does a value too large for a double. A value too small for a double gives
// 0. The point is the only decimal separator, whatever the locale.
// Also used for the programs' data files.
std::optional<double> ParseReal(std::string_view text);
// ParseReal for a Real6: the value rounded to a Real6; a value beyond a
// Real6's range (about 1.7E+38) is no number instead of an overflow.
std::optional<Real6> ParseReal6(std::string_view text);
// A whole number in the same manner (optional sign, digits; $ for hex is not
// taken); a value outside the 64-bit range is no number.
std::optional<int64_t> ParseInt(std::string_view text);

}  // namespace rn
